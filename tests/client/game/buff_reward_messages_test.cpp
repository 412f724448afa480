// The script buffs' and the reward notices' messages on the wire: each at
// its least length, the buff gain with and without its source (a cut
// source kept as bytes), and the records read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "client/game/messages/buff_messages.h"
#include "client/game/messages/reward_messages.h"
#include "least_length_check.h"

namespace cvgame::msg::test {
namespace {

// Builds sample messages, encodes them and decodes them back, checking sizes, byte positions and
// values on the way. The gain built here feeds both the least-length table and the source cases.
// Its entity and source hold different numbers, so a decoder that mixes the two up is caught. The
// source is filled in even when its flag is 0, so the encoded size also shows that the encoder
// leaves it out.
LuaBuffGain gainWith(uint8_t sourceFlag, Bytes record) {
  LuaBuffGain gain;
  gain.entityType = 1;
  gain.entity = Mpid{{7, 8}};
  gain.sourceFlag = sourceFlag;
  gain.sourceType = 2;
  gain.source = Mpid{{9, 10}};
  gain.record = std::move(record);
  return gain;
}

TEST(BuffRewardMessagesTest, EachAtItsLeastLength) {
  checkLeastLengths({{"GMA2C_LUA_BUFF_GAIN", encoded(gainWith(0, {})), 12, false, true},
                     {"GMA2C_LUA_BUFF_UPDATE", encoded(LuaBuffUpdate{}), 13, false, true},
                     {"GMA2C_LUA_BUFF_LOST", encoded(LuaBuffLost{}), 12, true}},
                    reencodeBuff);
  checkLeastLengths(
      {{"GMA2C_ENCOURAGE_RECORD", encoded(EncourageRecordMessage{}), 2, false, true},
       {"GMA2C_RESET_ENCOURAGE_DAILY_RECORD", encoded(ResetEncourageDaily{}), 2, false},
       {"GMA2C_RESET_ENCOURAGE_WEEKLY_RECORD", encoded(ResetEncourageWeekly{}), 2, false},
       {"GMA2C_SELECT_ENCOURAGE_RET", encoded(SelectEncourageRet{}), 4, false},
       {"GMA2C_RESET_NEW_ENCOURAGE", encoded(ResetNewEncourage{}), 6, true},
       {"GMA2C_NORMAL_DAILYBASE_RESET", encoded(NormalDailyBaseReset{}), 14, true},
       {"GMA2C_ACCOUNT_POINTS", encoded(AccountPointsMessage{}), 18, false}},
      reencodeReward);
}

// The source takes 9 bytes after a set flag; fewer stay as the record's
// bytes, marked cut, and encode back as they were.
TEST(BuffRewardMessagesTest, TheGainsSourceIsReadOnlyWhenWhole) {
  // The record begins at 12 without a source and at 21 with one, because the source adds a type
  // byte and two 4-byte words. An empty record after a whole source is still whole, so the third
  // case is not cut.
  struct Case {
    uint8_t flag;
    size_t recordBytes;
    size_t recordAt;
    bool cut;
  } cases[] = {{0, 26, 12, false}, {1, 26, 21, false}, {1, 0, 21, false}};
  for (const Case& one : cases) {
    const Bytes bytes = encoded(gainWith(one.flag, Bytes(one.recordBytes, 0x33)));
    ASSERT_EQ(bytes.size(), one.recordAt + one.recordBytes);
    LuaBuffGain read;
    ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read),
              static_cast<int>(bytes.size()));
    EXPECT_EQ(read.sourceCut, one.cut);
    EXPECT_EQ(read.record.size(), one.recordBytes);
    EXPECT_EQ(read.entity.words[0], 7u);
    if (one.flag != 0) EXPECT_EQ(read.source.words[1], 10u);
    EXPECT_EQ(encoded(read), bytes);
  }
  Bytes cutSource = encoded(gainWith(1, {}));
  // Sixteen bytes leave 4 of the source's 9 after the flag, so the decoder must take the whole
  // message without reading past its end.
  cutSource.resize(16);
  LuaBuffGain read;
  ASSERT_EQ(decode(cutSource.data(), 16, read), 16);
  EXPECT_TRUE(read.sourceCut);
  EXPECT_EQ(read.record, Bytes(cutSource.begin() + 12, cutSource.end()));
  // The flag is still set in what was read, so the encoder has to heed sourceCut; writing a source
  // here would make the message longer than 16 bytes.
  EXPECT_EQ(encoded(read), cutSource);
}

TEST(BuffRewardMessagesTest, TheRewardRecordsReadTheirFields) {
  NormalDailyBaseReset reset;
  reset.day = -2;
  reset.week = 70000;
  reset.unread = 5;
  const Bytes bytes = encoded(reset);
  // Numbers go low byte first: 70000 is 0x00011170, hence 70 11 01 00, and -2 is FE FF FF FF.
  EXPECT_EQ(bytes, (Bytes{0x52, 0x05, 0xFE, 0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00, 5, 0, 0, 0}));
  NormalDailyBaseReset read;
  ASSERT_EQ(decode(bytes.data(), 14, read), 14);
  EXPECT_EQ(read.day, -2);
  EXPECT_EQ(read.week, 70000);
  ResetNewEncourage marks;
  const Bytes markBytes{0xEB, 0x04, 3, 1, 4, 0};
  ASSERT_EQ(decode(markBytes.data(), 6, marks), 6);
  // The marks are two bytes each, so 3, 1 reads as 3 + 1 * 256 = 259.
  EXPECT_EQ(marks.first, 259);
  EXPECT_EQ(marks.last, 4);
}

}  // namespace
}  // namespace cvgame::msg::test
