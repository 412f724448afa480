// The state notices' decoders and their requests: each at its least or
// exact length and one byte off, the text message's lengths and its
// refusals, and the summons' answer with the summons' fields in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/notice_messages.h"
#include "support/capture_appender.h"

namespace cvgame::msg::notice_test {
namespace {

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  encode(message, bytes);
  return bytes;
}

// What reencodeNotice makes of the bytes: -1 for a refusal (nothing
// encoded), else the count read, with the bytes encoded again.
int reencoded(const Bytes& bytes, size_t length, Bytes& again) {
  // Callers reuse the same buffer from one call to the next. Without this, bytes left from an
  // earlier success would make a refusal look as if it had encoded something.
  again.clear();
  int read = 0;
  bool known = false;
  // The length is passed apart from the buffer, so a message can be shown one byte short without
  // copying it. The id is read from the buffer itself and must be known even when the message is
  // then refused.
  const bool taken = reencodeNotice(static_cast<uint16_t>(bytes[0] | bytes[1] << 8), bytes.data(),
                                    static_cast<uint32_t>(length), again, read, known);
  EXPECT_TRUE(known);
  if (!taken) {
    EXPECT_TRUE(again.empty());
    return -1;
  }
  return read;
}

TEST(NoticeMessagesTest, EachIsReadAtItsLengthAndRefusedOneByteShortOrLongWhenExact) {
  // The text "hi" and its zero take 3 bytes behind a 7-byte head, which gives the 10 in the table
  // below.
  SendSms sms = SendSms::of(9, "hi");
  VipSummonRequest summons;
  setFieldText(summons.summoner, sizeof summons.summoner, "Ann");
  struct Case {
    const char* name;
    Bytes bytes;
    size_t length;
    // An exact message is refused when a byte is added. The others accept the longer message and
    // leave the extra byte unread.
    bool exact;
  };
  const Case cases[] = {
      {"GMA2C_MAIL_NEWMAILSIGN", encoded(NewMailSign{}), 9, false},
      {"GMA2C_PLAYER_SMS_SETUP", encoded(SmsSetupNotice{}), 1266, true},
      {"GMM2C_RESET_MAPIMPL", encoded(ResetMapImpl{}), 4, true},
      {"GMA2C_PLAYER_ENTER_IMPL_HAVERECORD", encoded(EnterImplHaveRecord{}), 6, true},
      {"GMA2C_PLAYER_IMPLRECORD_SAVED", encoded(ImplRecordSaved{}), 4, true},
      {"GMA2C_SET_HOME", encoded(SetHome{}), 19, false},
      {"GMA2C_ACTIVITY_TOOLS", encoded(ActivityTools{}), 14, false},
      {"GMC2A_VIP_SUMMON_REQUEST", encoded(summons), 106, true},
      {"GMC2A_KEEP_IMPLRECORD", encoded(KeepImplRecord{1}), 3, true},
      {"GMC2A_SEND_SMS", encoded(sms), 10, true},
      {"GMC2A_VIP_SUMMON_ANSWER", encoded(VipSummonAnswer{}), 76, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), c.length);
    Bytes again;
    {
      // The capture is limited to the short read, so its one refusal line can be compared exactly
      // and nothing from the later calls mixes in.
      orvix::test::CaptureAppender log;
      EXPECT_EQ(reencoded(c.bytes, c.length - 1, again), -1);
      EXPECT_EQ(log.messages(),
                std::vector<std::string>{std::string("[") + c.name + "] bad length " +
                                         std::to_string(c.length - 1) + "\r\n"});
    }
    EXPECT_EQ(reencoded(c.bytes, c.length, again), static_cast<int>(c.length));
    EXPECT_EQ(again, c.bytes);
    Bytes longer = c.bytes;
    longer.push_back(0x5A);
    // Where a longer message is accepted, the count is still the original length, not the length
    // handed in. `SetHome`, for example, reads 19 of 20 bytes.
    EXPECT_EQ(reencoded(longer, longer.size(), again), c.exact ? -1 : static_cast<int>(c.length));
  }
  // The two notices that read nothing take any length.
  for (const Bytes& bare : {encoded(FailedGain{}), encoded(ResetAllMapImpls{})}) {
    Bytes again;
    // Two bytes are just the id, so these notices have nothing that could be cut short.
    EXPECT_EQ(reencoded(bare, 2, again), 2);
  }
}

TEST(NoticeMessagesTest, ATextMessageKeepsAtMost139CharactersAndItsNul) {
  // The lengths sit on both sides of the limit: 139 is the longest text kept whole, while 140 and
  // 300 are both cut to 139.
  for (const size_t characters : {size_t{0}, size_t{1}, size_t{139}, size_t{140}, size_t{300}}) {
    SCOPED_TRACE(characters);
    const SendSms request = SendSms::of(1, std::string(characters, 'x'));
    // With 300 characters, 139 are kept, the text is 140 bytes with its zero, and the message is 7
    // + 140 = 147 bytes.
    const size_t kept = characters < 140 ? characters : 139;
    ASSERT_EQ(request.text.size(), kept + 1);
    EXPECT_EQ(request.text.back(), 0);
    EXPECT_EQ(encoded(request).size(), 7 + kept + 1);
  }
  // A count of 0, above 140 or a text whose last byte is not 0 is refused.
  Bytes bytes = encoded(SendSms::of(1, "ab"));
  Bytes again;
  // Byte 6 is the text's count, which is 3 for "ab" with its zero, and byte 9 is that zero. Each
  // case changes one byte of a valid message, so the refusal comes from that byte; 141 is the
  // first count above the limit.
  for (const auto& [at, value] : {std::pair<size_t, uint8_t>{6, 0}, {6, 141}, {9, 'c'}}) {
    Bytes wrong = bytes;
    wrong[at] = value;
    EXPECT_EQ(reencoded(wrong, wrong.size(), again), -1) << at << " " << int(value);
  }
}

TEST(NoticeMessagesTest, TheSummonsAnswerCarriesTheSummonsFieldsAtTheirPlaces) {
  VipSummonRequest summons;
  summons.first = 0x01020304;
  setFieldText(summons.summoner, sizeof summons.summoner, "Ann");
  setFieldText(summons.place, sizeof summons.place, "court");
  summons.words[0] = 5;
  summons.words[1] = 6;
  summons.position[0] = 1.0f;
  summons.more[0] = 7;
  summons.more[1] = 8;
  setFieldText(summons.tail, sizeof summons.tail, "tail");
  summons.last = 9;
  Bytes request = encoded(summons);
  VipSummonRequest read;
  // The answer is filled from this decoded copy and not from the original object, so the checks
  // below cover the request's own layout as well as the answer's.
  ASSERT_EQ(decode(request.data(), static_cast<uint32_t>(request.size()), read), 106);
  EXPECT_EQ(read.summonerName(), "Ann");
  VipSummonAnswer answer;
  answer.answer = 1;
  answer.fields = read.fields();
  const Bytes bytes = encoded(answer);
  ASSERT_EQ(bytes.size(), 76u);
  // After the two id bytes come the one-byte answer and then the first field, 0x01020304 with its
  // low byte first. The single answer byte puts every later field at an unaligned or shifted
  // place, so offsets cannot be taken from a plainly aligned struct.
  EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 7}), (Bytes{0x34, 0x03, 1, 4, 3, 2, 1}));
  // The string is read up to its first zero, so this also shows that the text is closed inside its
  // field and does not run on into the words at 28.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[7])), "court");
  EXPECT_EQ(bytes[28], 5);
  EXPECT_EQ(bytes[32], 6);
  // 1.0f is 0x3F800000, stored with the low byte first as 00 00 80 3F.
  EXPECT_EQ((Bytes{bytes.begin() + 36, bytes.begin() + 40}), (Bytes{0, 0, 0x80, 0x3f}));
  EXPECT_EQ(bytes[48], 7);
  EXPECT_EQ(bytes[52], 8);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[56])), "tail");
  EXPECT_EQ(bytes[72], 9);
}

}  // namespace
}  // namespace cvgame::msg::notice_test
