// The VIP data block: the value width of each type, the entries read
// until a cut value or a type above 36 (with its line), the writing that
// the reading gives back, and the remaining-time text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/capture_appender.h"
#include "zephrin/vip_data.h"

namespace zephrin {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(VipData, EachTypeHasItsValueWidth) {
  for (uint32_t type = 0; type < 40; ++type) {
    // Types 0, 1, 9 to 12 and 36 carry one u32, and the others up to 36 carry two. The loop runs
    // on to 39 to cross the limit, where the width 0 marks a type that is not known.
    const bool single = type <= 1 || (type >= 9 && type <= 12) || type == 36;
    EXPECT_EQ(vipValueBytes(type), type > 36 ? 0u : single ? 4u : 8u) << type;
  }
  EXPECT_EQ(vipValueBytes(255), 0u);
}

// An entry is its type with value1 and value2, where value2 is 0 for a four-byte type. The
// accepted size counts the bytes of whole entries only, and the end tells why reading stopped.
struct BlockCase {
  const char* what;
  Bytes data;
  std::vector<std::pair<uint8_t, std::pair<uint32_t, uint32_t>>> entries;
  size_t accepted;
  VipBlockEnd end;
};

TEST(VipData, TheBlockIsReadUntilItsEndACutValueOrABadType) {
  // In the second case F4 01 is 500 and 10 0E is 3600; the entries take 1 + 4 and 1 + 8 bytes,
  // which makes 14. A cut entry adds nothing: in the fourth case the type byte 13 has no value
  // behind it, so 5 of the 6 bytes are accepted.
  const BlockCase cases[] = {
      {"nothing", {}, {}, 0, VipBlockEnd::Complete},
      {"a four-byte and an eight-byte entry",
       {0, 0xF4, 0x01, 0, 0, 2, 0x10, 0x0E, 0, 0, 2, 0, 0, 0},
       {{0, {500, 0}}, {2, {3600, 2}}},
       14,
       VipBlockEnd::Complete},
      {"little-endian", {36, 1, 2, 3, 4}, {{36, {0x04030201, 0}}}, 5, VipBlockEnd::Complete},
      {"a value cut after the type", {1, 9, 0, 0, 0, 13}, {{1, {9, 0}}}, 5, VipBlockEnd::Cut},
      {"value2 cut", {13, 1, 0, 0, 0, 2, 0, 0}, {}, 0, VipBlockEnd::Cut},
      {"type 37", {1, 9, 0, 0, 0, 37, 0, 0, 0, 0}, {{1, {9, 0}}}, 5, VipBlockEnd::BadType},
      {"type 255 first", {255, 1, 0, 0, 0}, {}, 0, VipBlockEnd::BadType},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    orvix::test::CaptureAppender log;
    const VipBlock block = readVipBlock(c.data.data(), c.data.size());
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(block.entries.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(block.entries[i].type, c.entries[i].first);
      EXPECT_EQ(block.entries[i].value1, c.entries[i].second.first);
      EXPECT_EQ(block.entries[i].value2, c.entries[i].second.second);
    }
    EXPECT_EQ(block.accepted, c.accepted);
    EXPECT_EQ(block.end, c.end);
    const bool bad = c.end == VipBlockEnd::BadType;
    // Only a bad type logs an error; a cut value is told by the end alone.
    EXPECT_EQ(log.errorMessages().size(), bad ? 1u : 0u);
    if (bad) {
      // The accepted size is also the offset of the entry that stopped the reading: with 5 bytes
      // accepted, data[5] is the type 37.
      EXPECT_EQ(block.badType, c.data[c.accepted]);
      EXPECT_NE(log.errorMessages()[0].find("[VIPData::getBuffBehavior]nBuffType=" +
                                            std::to_string(block.badType)),
                std::string::npos);
    }
  }
  // A null pointer gives no entries even when the size says there are 8 bytes.
  EXPECT_TRUE(readVipBlock(nullptr, 8).entries.empty());
}

TEST(VipData, WritingGivesTheBytesThatReadBack) {
  // Type 0 has a value2 of 7 that its four-byte width has no room for, and type 40 is above the
  // limit, so writing loses both.
  const std::vector<VipEntry> entries = {{0, 500, 7}, {8, 1, 2}, {40, 1, 1}, {36, 9, 0}};
  const Bytes bytes = writeVipBlock(entries);
  EXPECT_EQ(bytes.size(), 5u + 9u + 5u) << "type 40 left out; value2 of a four-byte type unsent";
  const VipBlock block = readVipBlock(bytes.data(), bytes.size());
  ASSERT_EQ(block.entries.size(), 3u);
  EXPECT_EQ(block.entries[0].value2, 0u);
  EXPECT_EQ(block.entries[1].value2, 2u);
  // Type 36 comes third because the skipped type 40 leaves no gap in the block.
  EXPECT_EQ(block.entries[2].type, 36);
  EXPECT_EQ(block.accepted, bytes.size());
}

TEST(VipData, TheTimeLeftShowsDaysAndHoursOnlyWhenThereAreAny) {
  // 3725 is 3600 + 120 + 5, and 90061 is one each of day, hour, minute and second.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "00:00"}, {65, "01:05"}, {3725, "01:02:05"}, {90061, "1:01:01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatTimeSpan(seconds), text) << seconds;
}

}  // namespace
}  // namespace zephrin
