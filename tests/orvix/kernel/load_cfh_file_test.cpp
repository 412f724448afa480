// Whole-file reads through LoadCfhFile: containers unpack, other files pass.
#include <gtest/gtest.h>

#include "orvix/kernel/load_cfh_file.h"
#include "orvix/kernel/vfs/cfh_container.h"
#include "support/pack_fixtures.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::Bytes;

TEST(LoadCfhFile, ContainersUnpackOtherFilesPass) {
  orvix::test::TempDir folder;
  Bytes text = orvix::test::toBytes("a plain file, not a container");
  folder.write("plain.txt", std::string(text.begin(), text.end()));
  Bytes packed = orvix::test::makeCfh(0, text);
  folder.write("packed.cfh", std::string(packed.begin(), packed.end()));
  for (const char* name : {"plain.txt", "packed.cfh"}) {
    uint8_t* buffer = nullptr;
    uint32_t size = LoadCfhFile(folder.file(name).c_str(), 0, &buffer);
    ASSERT_EQ(size, text.size()) << name;
    EXPECT_EQ(Bytes(buffer, buffer + size), text) << name;
    orvix::kernel::CfhFree(buffer);
  }
  uint8_t* buffer = nullptr;
  EXPECT_EQ(LoadCfhFile(folder.file("missing").c_str(), 0, &buffer), 0u);
  EXPECT_EQ(buffer, nullptr);
}

}  // namespace
