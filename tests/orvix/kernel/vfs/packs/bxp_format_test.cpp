/*
 * Checks the reading of pack files: the head, the list of files behind it, the check of a single
 * entry and the unpacking of data. GetHeadInfo turns two forms of head, BXP and GEN, each in
 * versions 0 to 2, into one set of fields; ReadBxpFileList uses them to fetch the list, unpacks it
 * where needed and has it parsed into a map keyed by lower-case path. Packs are built in memory by
 * the fixtures and then damaged at known offsets, so the numbers in the tests follow the layout of
 * the format. Failures are expected to return false with a log line.
 */
#include "vfs/packs/bxp_format.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files.h"
#include "support/capture_appender.h"
#include "support/pack_fixtures.h"

namespace orvix::kernel {
namespace {

using test::Bytes;
using test::packEntry;
using test::PackForm;

// Serves a byte array as if it were a file, with short reads at the end as a file gives them. It
// keeps a reference, so the bytes must outlive the reader.
BxpReadAt memoryReader(const Bytes& bytes) {
  return [&bytes](uint64_t offset, void* buffer, size_t count) -> size_t {
    // Must come before the subtraction below, which would wrap to a huge count for an offset
    // beyond the end.
    if (offset >= bytes.size()) return 0;
    const size_t n = std::min<size_t>(count, bytes.size() - offset);
    std::memcpy(buffer, bytes.data() + offset, n);
    return n;
  };
}

bool readList(const Bytes& pack, BxpFileList& list) {
  return ReadBxpFileList(memoryReader(pack), pack.size(), list, "test.bxp");
}

struct FormCase {
  int version;
  PackForm form;
};

class BxpFormTest : public testing::TestWithParam<FormCase> {};

// Goes through the platform::File versions of the calls, with a real file on disk, while the other
// tests read from memory. The list is keyed by lower-case path, and each entry keeps the spelling
// stored in the pack.
TEST_P(BxpFormTest, ReadsTheListOfEveryForm) {
  const auto [version, form] = GetParam();
  std::vector<test::PackFixtureEntry> entries = {
      packEntry("/data/Config/A.XML", test::sampleText(30), true, 1700000000),
      packEntry("/data/ui/b.lua", test::toBytes("return 1"), false, 1600000000),
      packEntry("/readme", Bytes{}, false, 5),
  };
  test::TempDir dir;
  const std::string path = dir.write("p.bxp", test::makePack(version, entries, form));
  platform::File file;
  ASSERT_TRUE(file.open(path.c_str(), "rb"));
  test::CaptureAppender log;

  BxpPackHead head{};
  ASSERT_TRUE(GetHeadInfo(file, head));
  EXPECT_EQ(head.version, version);
  EXPECT_TRUE(log.contains("pack version = " + std::to_string(version) + "\r\n"));

  BxpFileList list;
  ASSERT_TRUE(ReadBxpFileList(file, list, path.c_str()));
  ASSERT_EQ(list.size(), 3u);
  const BxpFileEntry& a = list.at("/data/config/a.xml");
  EXPECT_EQ(a.name, "/data/Config/A.XML");
  EXPECT_EQ(a.compressed, 1);
  EXPECT_EQ(a.size, test::sampleText(30).size());
  EXPECT_EQ(a.storedSize, entries[0].stored.size());
  // The data of the first entry follows the head directly, so its offset is the size of the head:
  // 24 bytes for GEN in any version, and 15, 19 or 25 for BXP versions 0, 1 and 2.
  EXPECT_EQ(a.offset, form == PackForm::Gen ? 24u : version == 0 ? 15u : version == 1 ? 19u : 25u);
  // Only version 2 lists carry times.
  EXPECT_EQ(a.modifiedTime, version == 2 ? 1700000000u : 0u);
  const BxpFileEntry& b = list.at("/data/ui/b.lua");
  EXPECT_EQ(b.compressed, 0);
  // Entries lie next to each other without gaps, so the second starts where the stored bytes of
  // the first end.
  EXPECT_EQ(b.offset, a.offset + a.storedSize);
  EXPECT_EQ(b.size, 8u);
  EXPECT_EQ(list.at("/readme").size, 0u);
}

INSTANTIATE_TEST_SUITE_P(Forms, BxpFormTest,
                         testing::Values(FormCase{0, PackForm::Bxp}, FormCase{1, PackForm::Bxp},
                                         FormCase{2, PackForm::Bxp}, FormCase{0, PackForm::Gen},
                                         FormCase{1, PackForm::Gen}, FormCase{2, PackForm::Gen}));

// Version 0 stores offsets in 32 bits and they are read as signed: the top bit of 0x80000010 is
// set, so the upper half of the 64-bit value fills with ones.
TEST(BxpFileList, VersionZeroWidensANegativeOffsetWithItsSign) {
  auto entry = packEntry("/a", test::toBytes("x"));
  entry.offset = 0x80000010u;
  BxpFileList list;
  ASSERT_TRUE(readList(test::makePack(0, {entry}), list));
  EXPECT_EQ(list.at("/a").offset, 0xFFFFFFFF80000010ull);
}

// Names that differ only in case share one key. The later entry replaces the whole earlier one,
// its spelling and its size of 7 included.
TEST(BxpFileList, LaterEntryOfTheSameLowerCaseNameWins) {
  BxpFileList list;
  ASSERT_TRUE(readList(test::makePack(1, {packEntry("/Data/A.txt", test::toBytes("first")),
                                          packEntry("/data/a.TXT", test::toBytes("second!"))}),
                       list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at("/data/a.txt").name, "/data/a.TXT");
  EXPECT_EQ(list.at("/data/a.txt").size, 7u);
}

// A name is read up to its first NUL byte, as every look-up by path sees it:
// the file opened by that name is the one the list keeps.
TEST(BxpFileList, ANameEndsAtItsFirstNulByte) {
  BxpFileList list;
  // The second name is 16 bytes long in the list: 11 for the path, the NUL and 4 for the tail. Cut
  // at the NUL it equals the first name and replaces that entry.
  ASSERT_TRUE(readList(test::makePack(1, {packEntry("/data/a.txt", test::toBytes("first")),
                                          packEntry(std::string("/data/a.txt\0tail", 16),
                                                    test::toBytes("second!"))}),
                       list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.at("/data/a.txt").name, "/data/a.txt");
  EXPECT_EQ(list.at("/data/a.txt").size, 7u);
}

// A pack without files is valid: success with an empty list must stay distinct from a failed read.
TEST(BxpFileList, EmptyListReadsAsNoFiles) {
  for (int version : {0, 1, 2}) {
    BxpFileList list;
    EXPECT_TRUE(readList(test::makePack(version, {}), list)) << version;
    EXPECT_TRUE(list.empty());
  }
}

struct HeadCase {
  const char* what;
  Bytes head;
  const char* line;  // expected log text
};

// Each head is tried twice, directly with GetHeadInfo and then by way of the list, which must fail
// too and add its own line. In that line "<packfile>" is literal text, not the name of the pack.
TEST(BxpHead, RefusedHeadsAreLogged) {
  Bytes version3 = test::makePack(1, {});
  // The version of a BXP head starts at byte 3, lowest byte first. An unknown one is logged as -1,
  // whatever number was stored.
  version3[3] = 3;
  Bytes gen7 = test::makePack(1, {}, PackForm::Gen);
  // GEN heads keep their version one byte further on, at byte 4, and here the log shows the number
  // that was found.
  gen7[4] = 7;
  Bytes negative = test::makePack(1, {});
  // Byte 6 is the highest byte of the version, so 1 becomes 0x80000001, a negative number.
  negative[6] = 0x80;
  const HeadCase cases[] = {
      {"unknown flag", test::literalBytes("ZIP\1\0\0\0........"),
       "[GetHeadInfo]pack head flag not BXP\r\n"},
      {"empty file", Bytes{}, "[GetHeadInfo]pack head flag not BXP\r\n"},
      {"unknown BXP version", version3, "pack version = -1 error.\r\n"},
      {"negative BXP version", negative, "pack version = -1 error.\r\n"},
      {"unknown GEN version", gen7, "pack version = 7 error.\r\n"},
      {"version 2 head cut short", test::literalBytes("BXP\2\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"),
       "[GetHeadInfo]pack head cut short"},
      {"version 0 head cut short", test::literalBytes("BXP\0\0\0\0\0\0\0\0\0\0"),
       "[GetHeadInfo]pack head cut short"},
      {"GEN head cut short", test::literalBytes("GEN\0\2\0\0\0"),
       "[GetHeadInfo]pack head cut short"},
  };
  for (const HeadCase& c : cases) {
    test::CaptureAppender log;
    BxpPackHead head{};
    EXPECT_FALSE(GetHeadInfo(memoryReader(c.head), c.head.size(), head)) << c.what;
    EXPECT_TRUE(log.contains(c.line)) << c.what;
    BxpFileList list;
    EXPECT_FALSE(readList(c.head, list)) << c.what;
    EXPECT_TRUE(log.contains("[ReadBxpFileList]load <packfile> failed, invalid head.\r\n"))
        << c.what;
  }
}

// After GetHeadInfo a caller need not know which form the pack had; only listStoredLength differs,
// being set for BXP version 2 alone.
TEST(BxpHead, NormalisesEveryFormToTheSameFields) {
  const std::vector<test::PackFixtureEntry> entries = {packEntry("/x", test::toBytes("abc"))};
  for (int version : {0, 1, 2}) {
    for (PackForm form : {PackForm::Bxp, PackForm::Gen}) {
      const Bytes pack = test::makePack(version, entries, form);
      BxpPackHead head{};
      ASSERT_TRUE(GetHeadInfo(memoryReader(pack), pack.size(), head));
      const uint64_t headSize = form == PackForm::Gen ? 24
                                : version == 0        ? 15
                                : version == 1        ? 19
                                                      : 25;
      // The one entry holds the 3 bytes "abc", and the list comes after the data: at 18 for a BXP
      // version 0 pack, for example.
      EXPECT_EQ(head.listOffset, headSize + 3);
      // The length of the list once unpacked: 2 bytes for the name "/x" plus the fixed part of an
      // entry, 17, 21 or 25 bytes. It depends on the version and not on the form.
      EXPECT_EQ(head.listLength, 2u + (version == 0 ? 17u : version == 1 ? 21u : 25u));
      const bool storedLength = version == 2 && form == PackForm::Bxp;
      EXPECT_EQ(head.listStoredLength != 0, storedLength);
      EXPECT_EQ(head.reserved, 0);
    }
  }
}

// Packs whose lists are damaged: the read fails with an Error line and the
// list given in keeps what it held.
struct ListDamage {
  const char* what;
  Bytes pack;
  const char* line;
};

// Writes the value lowest byte first, so 256 becomes 00 01 00 00. The bytes are taken by value:
// the result is a changed copy, and one good pack can serve for several damages.
Bytes setU32(Bytes bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  return bytes;
}

// The low half goes first and the high half 4 bytes later, the same order as in setU32.
Bytes setU64(Bytes bytes, size_t at, uint64_t value) {
  bytes = setU32(bytes, at, static_cast<uint32_t>(value));
  return setU32(bytes, at + 4, static_cast<uint32_t>(value >> 32));
}

// Each damage changes one thing in a sound pack, so the failure can be put down to it. The offsets
// are places in the head: in BXP packs the list offset is at 7, and the list length at 11 in
// version 0 and at 15 in versions 1 and 2. Version 2 has the stored length at 19, and GEN has the
// list length at 16.
std::vector<ListDamage> listDamages() {
  const std::vector<test::PackFixtureEntry> entries = {
      packEntry("/a.txt", test::sampleText(5), true), packEntry("/b.txt", test::toBytes("bee"))};
  const Bytes v0 = test::makePack(0, entries);
  const Bytes v1 = test::makePack(1, entries);
  const Bytes v2 = test::makePack(2, entries);
  const Bytes gen2 = test::makePack(2, entries, PackForm::Gen);
  Bytes v2Damaged = v2;
  v2Damaged[v2Damaged.size() - 6] ^= 0xFF;  // inside the compressed list
  Bytes longName = v1;
  // Counted back from the end, where the list stands: two entries, each with a 6-byte name and 21
  // fixed bytes, make 54 bytes. An entry begins with the length of its name, which is what the
  // next lines overwrite.
  const size_t listStart = v1.size() - (6 + 21) * 2;
  longName = setU32(longName, listStart, 256);
  // 200 is allowed as the length of a name, but the whole list has only 54 bytes, so it is the end
  // of the list that stops it.
  Bytes nameRunsOut = setU32(v1, listStart, 200);
  // The list is declared 39 bytes long instead of 46 and the pack is cut by the same 7 bytes. It
  // thus still fits the file, and the fault is found only in parsing: 23 bytes for the first
  // entry, then 16 of the 23 the second needs.
  Bytes cutEntry = setU32(v0, 11, 6 + 17 + 6 + 10);
  cutEntry.erase(cutEntry.end() - 7, cutEntry.end());
  // The offset near 2^64 is there for the sum of offset and length: 2^64 - 4 plus the 54 bytes of
  // the list wraps round to 50, which would look like a place inside the pack. The lists declared
  // as 20 bytes really unpack to 62, two entries of 6 and 25 bytes.
  return {
      {"v0 list offset beyond the file", setU32(v0, 7, 0x7FFFFFF0), "outside the pack"},
      {"v1 list offset near 2^64", setU64(v1, 7, ~0ull - 3), "outside the pack"},
      {"v1 list longer than the file", setU32(v1, 15, 1u << 20), "outside the pack"},
      {"v1 list larger than the cap", setU32(v1, 15, kBxpMaxListLength + 1), "outside the pack"},
      {"v2 stored list longer than the file", setU32(v2, 19, 1u << 20), "outside the pack"},
      {"v2 list size impossible for its stored size", setU32(v2, 15, 100u << 20),
       "outside the pack"},
      {"v2 list damaged", v2Damaged, "[ReadBxpFileListt]<test.bxp>unzip fileinfo-data failed.\r\n"},
      {"v2 list larger than declared", setU32(v2, 15, 20), "[ReadBxpFileListt]<test.bxp>unzip"},
      {"GEN v2 list damaged", setU32(gen2, 16, 20), "[ReadBxpFileListt]<test.bxp>unzip"},
      {"name longer than 255 bytes", longName, "has a name of 256 bytes"},
      {"name running past the list", nameRunsOut, "runs past the end"},
      {"last entry cut short", cutEntry, "runs past the end"},
  };
}

TEST(BxpFileList, DamagedListsFailAndKeepTheListGiven) {
  for (const ListDamage& damage : listDamages()) {
    // Takes the level LOG_ERROR, as the reason for the failure has to be logged as an error.
    test::CaptureAppender log(LOG_ERROR);
    BxpFileList list;
    // The list is not empty beforehand, so entries parsed before the damage was met would show up
    // next to this one.
    list["/kept"] = BxpFileEntry{"/kept"};
    EXPECT_FALSE(readList(damage.pack, list)) << damage.what;
    EXPECT_TRUE(log.contains(damage.line)) << damage.what;
    ASSERT_EQ(list.size(), 1u) << damage.what;
    EXPECT_EQ(list.begin()->first, "/kept");
  }
}

// Calls the parser directly on an unpacked list, with offsets 100 and 200 made up for the fixture,
// so no pack or data is needed. One byte less must fail in each version, which shows that the
// width of an entry is neither over- nor underestimated.
TEST(BxpFileList, ParsesEveryEntryWidthExactly) {
  // Two entries per version; a list one byte short of the second fails.
  for (int version : {0, 1, 2}) {
    const std::vector<test::PackFixtureEntry> entries = {packEntry("/one", test::toBytes("1")),
                                                         packEntry("/two", test::toBytes("22"))};
    const Bytes list = test::packFileList(version, entries, {100, 200});
    BxpFileList parsed;
    ASSERT_TRUE(ParseBxpFileList(list.data(), list.size(), version, parsed, "p")) << version;
    EXPECT_EQ(parsed.at("/two").offset, 200u);
    EXPECT_EQ(parsed.at("/two").storedSize, 2u);
    BxpFileList shorter;
    EXPECT_FALSE(ParseBxpFileList(list.data(), list.size() - 1, version, shorter, "p"));
  }
}

// The values of an entry are, in order: compressed flag, offset, stored size and unpacked size.
// CheckBxpEntry logs a line with the name of the pack exactly when it refuses one.
TEST(BxpEntryCheck, RefusesRangesOutsideThePackAndImpossibleSizes) {
  struct Case {
    BxpFileEntry entry;
    bool valid;
  };
  const uint64_t packSize = 1000;
  // Ranges may touch the end of the pack: 10 + 990 is 1000 and passes, 10 + 991 does not, and an
  // empty entry may start at 1000 but not at 1001. For "/wrap" the sum overflows to 4 and must not
  // pass for a small offset. "/ratio" claims 2000 times its stored size, more than deflate can
  // reach, which is about 1032 times.
  const Case cases[] = {
      {{"/ok", 1, 10, 990, 5000}, true},    {{"/plain", 0, 0, 1000, 1000}, true},
      {{"/end", 0, 1000, 0, 0}, true},      {{"/past", 0, 10, 991, 991}, false},
      {{"/far", 0, 1001, 0, 0}, false},     {{"/wrap", 0, ~0ull - 5, 10, 10}, false},
      {{"/ratio", 1, 0, 10, 20000}, false}, {{"/huge", 0, 0, 10, kBxpMaxEntrySize + 1}, false},
  };
  for (const Case& c : cases) {
    test::CaptureAppender log(LOG_ERROR);
    EXPECT_EQ(CheckBxpEntry(c.entry, packSize, "p.bxp"), c.valid) << c.entry.name;
    EXPECT_EQ(log.contains("<p.bxp>"), !c.valid) << c.entry.name;
  }
}

// The caller states the unpacked size and it has to fit. One byte too few fails, and the output,
// still full from the first call, is emptied; half of the packed data fails because the stream
// never comes to its end.
TEST(BxpInflate, GivesTheUnpackedBytesOrFails) {
  const Bytes text = test::sampleText(100);
  const Bytes packed = test::zlibCompress(text);
  std::vector<uint8_t> out;
  ASSERT_TRUE(
      InflateBxpData(packed.data(), packed.size(), static_cast<uint32_t>(text.size()), out));
  EXPECT_EQ(out, text);
  EXPECT_FALSE(
      InflateBxpData(packed.data(), packed.size(), static_cast<uint32_t>(text.size() - 1), out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(
      InflateBxpData(packed.data(), packed.size() / 2, static_cast<uint32_t>(text.size()), out));
}

}  // namespace
}  // namespace orvix::kernel
