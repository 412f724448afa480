// The user's profession records on the wire: every field of the 182-byte
// record at its offset, the list's whole records only, and the forget
// request's bytes.
#include <gtest/gtest.h>

#include <string>

#include "client/game/messages/craft_messages.h"
#include "support/capture_appender.h"

namespace cvgame::msg::profession_test {
namespace {

// The type overwrites the first two bytes with the low one first, and the rest of the 182-byte
// record holds `fill`.
Bytes recordBytes(uint16_t type, uint8_t fill) {
  Bytes bytes(182, fill);
  bytes[0] = static_cast<uint8_t>(type);
  bytes[1] = static_cast<uint8_t>(type >> 8);
  return bytes;
}

Bytes head(uint16_t id) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }

TEST(ProfessionMessagesTest, EveryFieldOfTheRecordLiesAtItsOffset) {
  Bytes bytes = head(kProfessionAdd);
  Bytes record(182);
  // Each byte holds its own offset plus one, so a field's value shows where it was read. `exp` at
  // offset 6 reads 07 08 09 0A, which is 0x0A090807. The highest value is 182, so no byte wraps.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i + 1);
  bytes.insert(bytes.end(), record.begin(), record.end());
  ProfessionAdd message;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), 184);
  // The unary plus turns the field into a temporary value. The test macro binds its arguments by
  // reference, which a packed field does not allow.
  EXPECT_EQ(+message.record.wProfessionType, 0x0201u);
  EXPECT_EQ(+message.record.subType, 0x06050403u);
  EXPECT_EQ(+message.record.exp, 0x0A090807u);
  EXPECT_EQ(+message.record.expLimit, 0x0E0D0C0Bu);
  EXPECT_EQ(+message.record.recipes[0], 0x1211100Fu);
  // The last of the 42 recipes starts at 14 + 41 * 4 = 178 and ends with the record at 182, so no
  // bytes are left over.
  EXPECT_EQ(+message.record.recipes[41], 0xB6B5B4B3u);
  Bytes again;
  encode(message, again);
  EXPECT_EQ(again, bytes);
}

TEST(ProfessionMessagesTest, TheListTakesOnlyTheWholeRecordsPresent) {
  struct Case {
    uint16_t count;
    int records;  // whole records after the count
    int extra;    // bytes of a cut record after them
    size_t taken;
    int infoLines;
  };
  // A count above the whole records present takes those that are there and logs one line: 3 with
  // two records gives 2. A count below them takes just that many and logs nothing. The 181 extra
  // bytes are one short of a second record, so they are not taken.
  const Case cases[] = {
      {0, 0, 0, 0, 0}, {2, 2, 0, 2, 0},   {1, 2, 0, 1, 0},
      {3, 2, 0, 2, 1}, {2, 1, 181, 1, 1}, {0xFFFF, 0, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.records << " " << c.extra);
    Bytes bytes = head(kProfessionList);
    bytes.push_back(static_cast<uint8_t>(c.count));
    bytes.push_back(static_cast<uint8_t>(c.count >> 8));
    for (int i = 0; i < c.records; ++i) {
      const Bytes record = recordBytes(static_cast<uint16_t>(101 + i), static_cast<uint8_t>(i));
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    bytes.insert(bytes.end(), static_cast<size_t>(c.extra), 0x55);
    orvix::test::CaptureAppender log;
    ProfessionList message;
    // A list whose count is too high is still accepted with the records it has, so the result
    // stays positive in every case.
    EXPECT_GT(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), message), 0);
    ASSERT_EQ(message.records.size(), c.taken);
    for (size_t i = 0; i < c.taken; ++i) EXPECT_EQ(+message.records[i].wProfessionType, 101 + i);
    int lines = 0;
    for (const std::string& line : log.messages())
      if (line.find("[GMA2C_PLAYER_PROFESSIONLIST] count") != std::string::npos) ++lines;
    EXPECT_EQ(lines, c.infoLines);
  }
}

TEST(ProfessionMessagesTest, TheForgetRequestIsItsIdAndType) {
  Bytes bytes;
  encode(ProfessionForget{.profession = 201}, bytes);
  // The type is sent as two bytes, so 201 is followed by a zero high byte.
  EXPECT_EQ(bytes, (Bytes{0xA0, 0x01, 201, 0}));
}

}  // namespace
}  // namespace cvgame::msg::profession_test
