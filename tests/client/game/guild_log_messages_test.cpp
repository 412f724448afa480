// The decoders of the guild storage's logs, the manor's records, the
// battlefield positions and the temporary faction: each message at its
// length encodes again to the same bytes, one byte less is refused with
// its line and leaves nothing, one byte more is refused where the length
// is exact and left unread otherwise; a count that claims more records
// than the message holds is refused, and a 31-byte name without a zero
// keeps its 31 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "client/game/messages/guild_log_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::guild_log_test {
namespace {

using test::encoded;

// The length is written out by hand and not taken from the encoder, so a field that changes its
// width fails the test even when encoder and decoder still agree. The exact flag says whether a
// longer message must be refused.
struct Sample {
  const char* name;
  Bytes bytes;
  size_t length;
  bool exact;
};

// Two item records show the stride: one record makes 46 bytes and two make 89, so each takes 43
// behind a 3-byte head. The positions add up the same way, 3 + 2 * 12 = 27.
std::vector<Sample> samples() {
  GuildItemLogRecord item{.itemId = -7, .added = 1, .count = 2, .stamp = {.year = 2026}};
  setFieldText(item.stamp.name, sizeof item.stamp.name, "ann");
  GuildGoldLogRecord gold{.gold = 900, .stamp = {.minute = 59}};
  ManorRecord manor{.type = 4, .value1 = 1, .value2 = -1, .time = 77};
  const FactionPosition position{.memberId = 12, .first = 1.5f, .second = -3.0f};
  return {
      {"GMLOG2C_GUILD_ITEMLOG", encoded(GuildItemLog{.records = {item, item}}), 89, true},
      {"GMLOG2C_GUILD_GOLDLOG", encoded(GuildGoldLog{.records = {gold}}), 44, true},
      {"GMLOG2C_MANOR_RECORD", encoded(ManorRecords{.records = {manor}}), 47, true},
      {"GMA2C_FACTION_MEMBER_POS", encoded(FactionMemberPos{.positions = {position, position}}), 27,
       true},
      {"GMA2C_FACTION_PLAYER_POS", encoded(FactionPlayerPos{.position = position}), 14, true},
      {"GMA2C_TEMP_FACTION",
       encoded(TempFaction{.entityType = 2, .who = {{20, 2}}, .faction = 0x1234}), 13, false},
  };
}

// Takes the id from the first two bytes, low byte first. The length is passed apart from the bytes
// so that a caller can claim one less while the buffer still holds the last byte; a decoder that
// ignored the length would then succeed and be noticed.
bool reencodeBytes(const Bytes& bytes, size_t length, Bytes& again, int& read) {
  bool known = false;
  const bool taken = reencodeGuildLog(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                      static_cast<uint32_t>(length), again, read, known);
  EXPECT_TRUE(known);
  return taken;
}

TEST(GuildLogMessagesTest, EachDecoderAtItsLengthAndOneByteEitherSide) {
  for (const Sample& sample : samples()) {
    SCOPED_TRACE(sample.name);
    ASSERT_EQ(sample.bytes.size(), sample.length);
    Bytes again;
    int read = 0;
    ASSERT_TRUE(reencodeBytes(sample.bytes, sample.length, again, read));
    EXPECT_EQ(read, static_cast<int>(sample.length));
    EXPECT_EQ(again, sample.bytes);
    {
      // The inner block ends this capture before the longer message is tried. Comparing the whole
      // list means that the refusal must log its one line and nothing else.
      orvix::test::CaptureAppender log;
      // Without this the bytes of the first, successful call would still be here and the check for
      // emptiness would fail.
      again.clear();
      EXPECT_FALSE(reencodeBytes(sample.bytes, sample.length - 1, again, read));
      EXPECT_EQ(read, -1);
      EXPECT_TRUE(again.empty());
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{test::badLength(sample.name, sample.length - 1)});
    }
    Bytes longer = sample.bytes;
    longer.push_back(0x5A);
    again.clear();
    orvix::test::CaptureAppender log;
    // For the temporary faction, 14 bytes are taken and the 13 original ones come back, without
    // the 0x5A.
    EXPECT_EQ(reencodeBytes(longer, longer.size(), again, read), !sample.exact);
    if (!sample.exact) {
      EXPECT_EQ(again, sample.bytes);
    }
  }
}

TEST(GuildLogMessagesTest, ACountBeyondTheRecordsIsRefused) {
  Bytes bytes = encoded(GuildGoldLog{.records = {GuildGoldLogRecord{}}});
  // Byte 2 is the record count, right behind the id. It now claims two records where the bytes
  // hold one.
  bytes[2] = 2;
  GuildGoldLog log;
  orvix::test::CaptureAppender lines;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), log), -1);
  EXPECT_TRUE(log.records.empty());
  bytes[2] = 0;
  EXPECT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), log), -1)
      << "records past the count make the message bad";
}

TEST(GuildLogMessagesTest, NamesEndAtTheirZeroOrAtTheirField) {
  GuildItemLogRecord full;
  // Fills the field to its last byte, so that only the field's size can end the name.
  std::fill(std::begin(full.stamp.name), std::end(full.stamp.name), 'n');
  ManorRecord cut;
  setFieldText(cut.playerName, sizeof cut.playerName, "eve");
  // The zero byte after "eve" is at index 3, so this letter lies behind it and must not show up in
  // the text.
  cut.playerName[5] = 'z';
  const Bytes items = encoded(GuildItemLog{.records = {full}});
  const Bytes manors = encoded(ManorRecords{.records = {cut}});
  GuildItemLog itemLog;
  ManorRecords manorLog;
  ASSERT_EQ(decode(items.data(), static_cast<uint32_t>(items.size()), itemLog), 46);
  ASSERT_EQ(decode(manors.data(), static_cast<uint32_t>(manors.size()), manorLog), 47);
  EXPECT_EQ(itemLog.records[0].stamp.nameText(), std::string(31, 'n'));
  EXPECT_EQ(manorLog.records[0].playerNameText(), "eve");
}

}  // namespace
}  // namespace cvgame::msg::guild_log_test
