// Skin-slot lists: the reader over written lists, the resource, and lists
// whose counts the bytes cannot hold.
#include "orvix/engine/character/skin_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "orvix/engine/character/character_classes.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::ResSkinSlotVector;
using orvix::engine::SkinSlot;
using orvix::engine::WriteSkinSlots;

class SkinSlotLists : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::RegisterCharacterLoaderClasses();
    q5Kernel_CreateDirectory("/slots");
    ASSERT_TRUE(q5Kernel_MountVFS("/slots", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/slots");
  }
  orvix::utils::AutoRef<ResSkinSlotVector> load(const std::string& name,
                                                const std::vector<uint8_t>& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto resource = orvix::kernel::ResLoader::instance().Load("ResSkinSlotVector", "/slots/",
                                                              name.c_str(), true, 0, true);
    return orvix::utils::AutoRef<ResSkinSlotVector>(
        dynamic_cast<ResSkinSlotVector*>(resource.get()));
  }

  TempDir disk_;
  CaptureAppender log_;
};

TEST_F(SkinSlotLists, ListsLoadAsWritten) {
  const std::vector<std::vector<SkinSlot>> lists = {
      {},
      {{"", {}}},
      {{"", {"a.skin"}}, {"body", {}}},
      {{"head", {"h1.skin", "", "h3.skin"}}, {"hands", {std::string(300, 'x')}}},
  };
  int n = 0;
  for (const auto& list : lists) {
    auto slots = load("list" + std::to_string(n++), WriteSkinSlots(list));
    ASSERT_TRUE(slots);
    EXPECT_EQ(slots->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
    ASSERT_EQ(slots->slots().size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(slots->slots()[i].name, list[i].name);
      EXPECT_EQ(slots->slots()[i].texts, list[i].texts);
    }
  }
  // An empty name is followed directly by its count.
  EXPECT_EQ(WriteSkinSlots({{"", {}}}), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SkinSlotLists, CountsTheBytesCannotHoldAreRefusedBeforeAllocation) {
  std::vector<uint8_t> good = WriteSkinSlots({{"head", {"h1.skin", "h2.skin"}}, {"arm", {"a"}}});
  auto raised = [&](size_t offset, uint32_t value) {
    std::vector<uint8_t> bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  // Offsets: slot count 0; first name 4..10 ("head" and its zero); its
  // text count 11.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    size_t slots;           // slots in the list
    size_t firstSlotTexts;  // texts of the first slot
  };
  const Case cases[] = {
      {"slot count huge", raised(0, 0xfffffff0u), 0, 0},
      {"text count huge", raised(11, 0x40000000u), 2, 0},
      {"cut in the second slot", std::vector<uint8_t>(good.begin(), good.end() - 3), 2, 2},
      {"count only", std::vector<uint8_t>{0, 0, 0, 0}, 0, 0},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    auto slots = load(std::string("bad-") + c.what, c.bytes);
    ASSERT_TRUE(slots) << c.what;
    ASSERT_EQ(slots->slots().size(), c.slots) << c.what;
    if (c.slots > 0) EXPECT_EQ(slots->slots()[0].texts.size(), c.firstSlotTexts) << c.what;
  }
  EXPECT_TRUE(log_.contains("slots cannot fit in /slots/bad-slot count huge"));
}

}  // namespace
}  // namespace orvix::test
