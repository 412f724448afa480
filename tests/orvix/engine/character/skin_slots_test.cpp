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
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"
#include "support/written_bytes.h"

namespace orvix::test {
namespace {

using orvix::engine::ResSkinSlotVector;
using orvix::engine::SkinSlot;
using orvix::engine::WriteSkinSlots;

// Takes each list through the whole path: bytes to a file in the temporary folder, then the
// resource loader through the /slots mount, so the loader class must be registered before the
// first load.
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
    // Binary mode keeps bytes such as 10 unchanged on Windows, and the temporary stream closes
    // with the statement, so the file is complete before the loader opens it.
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    auto resource = orvix::kernel::ResLoader::instance().Load("ResSkinSlotVector", "/slots/",
                                                              name.c_str(), true, 0, true);
    // A failed load or a resource of another class gives a null reference here, which the callers
    // check first.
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
  // The cache is cleared only in TearDown, so each list gets its own name, list0 to list3, and is
  // not answered with an earlier one.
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
  // Patches four bytes of a copy, so good stays whole for the next case. memcpy is needed as
  // offset 11 is not aligned for a uint32_t.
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
    // A refused list still gives a resource. The list keeps the size its slot count asked for once
    // that count is accepted, so a bad text count leaves 2 slots, the first without texts.
    size_t slots;           // slots in the list
    size_t firstSlotTexts;  // texts of the first slot
  };
  // A slot takes at least 6 bytes, a u16 name length and a u32 text count, so 0xfffffff0 slots
  // would need over 25 billion bytes. Cutting 3 bytes from the end harms only the second slot, so
  // the first keeps its two texts.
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

// Single slot records through kernel files and streams, as model files
// read and write them.
namespace orvix::test {
namespace {

class SkinSlotRecords : public ::testing::Test {
 protected:
  void SetUp() override { q5Kernel_GetKernelServer()->Initialize(); }
  // The record written to an in-memory file.
  static std::string written(const SkinSlot& slot) {
    return WrittenBytes([&](orvix::kernel::q5File* file) { EXPECT_TRUE(slot.write(file)); });
  }
  bool logged(const std::string& text) const {
    for (const std::string& line : log_.lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  CaptureAppender log_;
};

// Compares rewritten bytes, not fields: the 70000-character text comes back shorter than it went
// in, yet writing it again must give the same record.
TEST_F(SkinSlotRecords, RecordsWrittenAndReadBackByteForByte) {
  const std::vector<SkinSlot> slots = {
      {"", {}}, {"body", {"a.skin", "", "c.skin"}}, {"long", {std::string(70000, 'x')}}};
  for (const SkinSlot& slot : slots) {
    const std::string once = written(slot);
    orvix::kernel::MemoryStreamBuffer stream(once.data(), static_cast<uint32_t>(once.size()));
    SkinSlot fromStream;
    ASSERT_TRUE(fromStream.readFromStream(&stream)) << slot.name;
    // The reader must stop exactly at the record's end, or the next record in a model file would
    // be read from the wrong place.
    EXPECT_TRUE(stream.eof());
    orvix::kernel::q5AbstractFS fs;
    orvix::kernel::q5File* out = fs.Open("/r.bin", orvix::kernel::VFS_OPEN_WRITE);
    out->Write(once.data(), static_cast<uint32_t>(once.size()));
    fs.Close(out);
    orvix::kernel::q5File* in = fs.Open("/r.bin", orvix::kernel::VFS_OPEN_READ);
    SkinSlot fromFile;
    ASSERT_TRUE(fromFile.readFromFile(in));
    fs.Close(in);
    EXPECT_EQ(written(fromStream), once) << slot.name;
    EXPECT_EQ(written(fromFile), once) << slot.name;
  }
  EXPECT_EQ(written({"", {}}), std::string("\0\0\0\0\0\0", 6)) << "an empty name is its u16 zero";
  // A text longer than a u16 length is cut to 65535 bytes.
  SkinSlot cut;
  const std::string longRecord = written(slots[2]);
  orvix::kernel::MemoryStreamBuffer stream(longRecord.data(),
                                           static_cast<uint32_t>(longRecord.size()));
  ASSERT_TRUE(cut.readFromStream(&stream));
  // Keeping only the low 16 bits of the length would give 70000 - 65536 = 4464; the record holds
  // the capped 65535 instead.
  EXPECT_EQ(cut.texts[0].size(), 65535u);
}

TEST_F(SkinSlotRecords, ShortRecordsAndHugeCountsAreRefusedWithoutAllocating) {
  const std::string whole = written({"name", {"one", "two"}});
  // Tries each proper prefix, from no bytes to one short of the whole. A failed read must put the
  // stream back at 0 and leave the old name in the slot, so the slot is filled beforehand.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    orvix::kernel::MemoryStreamBuffer stream(whole.data(), static_cast<uint32_t>(cut));
    SkinSlot slot{"kept", {"k"}};
    EXPECT_FALSE(slot.readFromStream(&stream)) << cut;
    EXPECT_EQ(stream.position(), 0u) << cut;
    EXPECT_EQ(slot.name, "kept") << cut;
  }
  // An empty name, then a text count of 0xffffffff with no bytes after it; the explicit length
  // keeps the leading zeros.
  std::string huge("\0\0\xff\xff\xff\xff", 6);
  orvix::kernel::MemoryStreamBuffer stream(huge.data(), static_cast<uint32_t>(huge.size()));
  SkinSlot slot;
  // The loop above also read a 6-byte prefix, so the log is emptied to make sure the message comes
  // from this read.
  log_.clear();
  EXPECT_FALSE(slot.readFromStream(&stream));
  EXPECT_TRUE(logged("[SkinSlot::read]a slot record does not fit in the 6 bytes left."));
  EXPECT_TRUE(slot.texts.empty());
  EXPECT_FALSE(slot.write(nullptr));
  EXPECT_TRUE(logged("You must appoint a VFS file to write."));
  EXPECT_FALSE(slot.readFromFile(nullptr));
  EXPECT_FALSE(slot.readFromStream(nullptr));
  EXPECT_TRUE(logged("You must appoint a VFS file to load."));
}

}  // namespace
}  // namespace orvix::test
