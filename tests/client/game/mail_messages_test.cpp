// The mailbox's fixed requests and results: each at its length and one
// byte either side, the requests' bytes with the mail id at 8, the
// forward's fields at 16 and 47 with their cuts, the send result's name to
// its zero byte or the message's end, and the writers of the title list,
// the content and the new mail read back by the library's decoders.
#include "client/game/messages/mail_messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::mail_test {
namespace {

using test::encoded;

// All eight bytes differ, so a mail id written in the wrong byte order, or shifted by even one
// place, can't compare equal by chance.
constexpr uint64_t kMailId = 0x1122334455667788ull;

// Builds the two-byte id that starts a message, low byte first: 0x02B5 becomes B5 02.
Bytes head(uint16_t id) { return {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)}; }
// Appends the id's eight bytes low byte first, so kMailId goes in as 88 77 66 55 44 33 22 11. It
// writes at the current end, so callers must first pad the buffer to the offset where the id
// belongs.
void putId(Bytes& bytes, uint64_t id) {
  for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<uint8_t>(id >> shift));
}

TEST(MailMessagesTest, EachMessageAtItsLengthAndOneByteEitherSide) {
  MailSendResult sent;
  // With terminated false the encoding has no closing zero byte, which leaves the two id bytes and
  // the result byte: the 3 given in the table. An empty name with its zero would take 4.
  sent.terminated = false;
  test::checkLeastLengths(
      {
          {"GMC2A_MAIL_GETMAILTITLELIST", encoded(MailGetList{}), 2, true},
          {"GMC2A_MAIL_GETMAILCONTEXT", encoded(MailRead{}), 16, true},
          {"GMC2A_MAIL_GETITEMFROMMAIL", encoded(MailTake{}), 24, true},
          {"GMC2A_MAIL_DELMAIL", encoded(MailDelete{}), 16, true},
          {"GMC2A_MAIL_BACKTOMAIL", encoded(MailReturn{}), 16, true},
          {"GMC2A_MAIL_TRANSMITMAIL", encoded(MailForward{}), 80, true},
          {"GMA2C_MAIL_SENDMAILRESULT", encoded(sent), 3, false, true},
          {"GMA2C_MAIL_GETITEMFROMMAILRESULT", encoded(MailTakeResult{}), 17, false},
          {"GMA2C_MAIL_DELMAILRESULT", encoded(MailDeleteResult{}), 16, false},
          {"GMA2C_MAIL_BACKTOMAILRESULT", encoded(MailReturnResult{}), 16, false},
          {"GMA2C_MAIL_TRANSMITMAILRESULT", encoded(MailForwardResult{}), 16, false},
      },
      &reencodeMail);
}

TEST(MailMessagesTest, TheRoadsReencodeKnowsEveryMailRecord) {
  for (uint16_t id :
       {kMailGetList, kMailRead, kMailTake, kMailDelete, kMailReturn, kMailForward, kMailSendResult,
        kMailTakeResult, kMailDeleteResult, kMailReturnResult, kMailForwardResult}) {
    SCOPED_TRACE(id);
    // These three are fresh for each id, so a true left in known by one record can't pass for the
    // next.
    Bytes out;
    int read = 0;
    bool known = false;
    // Two bytes are a whole message for the title list request alone; the other records are
    // longer. The test therefore looks only at known and expects nothing of out or read.
    const Bytes bytes = head(id);
    orvix::test::CaptureAppender log;
    // reencode gets no id argument, unlike reencodeMail, so it has to pick the record from the
    // first two bytes.
    reencode(bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known);
    EXPECT_TRUE(known);
  }
}

TEST(MailMessagesTest, RequestsCarryTheMailIdAtEightAfterSixZeroBytes) {
  struct Case {
    const char* what;
    Bytes bytes;
    uint16_t id;
    size_t length;
  };
  const Case cases[] = {
      {"read", encoded(MailRead{.padding = {}, .mailId = kMailId}), kMailRead, 16},
      {"delete", encoded(MailDelete{.padding = {}, .mailId = kMailId}), kMailDelete, 16},
      {"return", encoded(MailReturn{.padding = {}, .mailId = kMailId}), kMailReturn, 16},
      {"take", encoded(MailTake{.padding = {}, .mailId = kMailId, .number = 7, .tail = {}}),
       kMailTake, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes expected = head(c.id);
    // Grows the two-byte head to 8 with zeros, which both makes the six padding bytes and puts the
    // next append at offset 8.
    expected.resize(8, 0);
    putId(expected, kMailId);
    // The take request alone goes on past the id: the number 7 stands at 16, and seven zero bytes
    // fill it up to 24.
    if (c.id == kMailTake) {
      expected.push_back(7);
      expected.resize(24, 0);
    }
    EXPECT_EQ(c.bytes.size(), c.length);
    EXPECT_EQ(c.bytes, expected);
  }
}

TEST(MailMessagesTest, TheForwardsFieldsStandAtSixteenAndFortySevenCutToTheirMost) {
  struct Case {
    std::string receiver, title;
    std::string keptReceiver, keptTitle;
  };
  // Forty characters are more than either field keeps, so the second case cuts both texts in one
  // message: the receiver to 29, the title to 30.
  const std::string longName(40, 'r'), longTitle(40, 't');
  const Case cases[] = {
      {"Ann", "Hello", "Ann", "Hello"},
      {longName, longTitle, std::string(29, 'r'), std::string(30, 't')},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receiver);
    MailForward forward;
    forward.mailId = kMailId;
    forward.setReceiver(c.receiver);
    forward.setTitle(c.title);
    const Bytes bytes = encoded(forward);
    // An assert, not an expect, because the lines below index up to byte 79 and must not run on a
    // shorter buffer.
    ASSERT_EQ(bytes.size(), 80u);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, kMailForward);
    for (size_t i = 2; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
    uint64_t id = 0;
    // The copy takes the bytes in the host's own order, so this comparison holds on a
    // little-endian machine.
    std::memcpy(&id, bytes.data() + 8, 8);
    EXPECT_EQ(id, kMailId);
    // The string is built up to the first zero byte, so this also needs the cut text to be ended.
    // The longest receiver fills 16 to 44 and leaves zeros at 45 and 46; without them the text
    // would run on into the title at 47.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 16)), c.keptReceiver);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 47)), c.keptTitle);
    // Everything after each text is zero, the last two bytes too.
    for (size_t i = 16 + c.keptReceiver.size(); i < 47; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // The longest title fills 47 to 76, so at least bytes 77 to 79 are checked here.
    for (size_t i = 47 + c.keptTitle.size(); i < 80; ++i) EXPECT_EQ(bytes[i], 0) << i;
    EXPECT_EQ(forward.receiverText(), c.keptReceiver);
    EXPECT_EQ(forward.titleText(), c.keptTitle);
  }
}

TEST(MailMessagesTest, TheSendResultsNameEndsAtItsZeroOrTheMessagesEnd) {
  struct Case {
    Bytes bytes;
    std::string name;
    bool terminated;
    int read;
  };
  Bytes zeroEnded = head(kMailSendResult);
  // The bytes after the zero must stay unread: 2 for the id, 1 for the result, 3 for the name and
  // 1 for the zero give 7 of the 9 bytes.
  zeroEnded.insert(zeroEnded.end(), {0, 'A', 'n', 'n', 0, 'x', 'y'});
  Bytes open = head(kMailSendResult);
  // No zero follows the name, so it runs to the end of the message: 2 + 1 + 3 = 6 bytes read, and
  // terminated comes back false.
  open.insert(open.end(), {2, 'B', 'o', 'b'});
  Bytes empty = head(kMailSendResult);
  // A zero straight after the result byte is an empty name that still counts as terminated, with 4
  // bytes read.
  empty.insert(empty.end(), {3, 0});
  const Case cases[] = {
      {zeroEnded, "Ann", true, 7},
      {open, "Bob", false, 6},
      {empty, "", true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailSendResult result;
    EXPECT_EQ(decode(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()), result), c.read);
    EXPECT_EQ(result.name, c.name);
    EXPECT_EQ(result.terminated, c.terminated);
  }
}

TEST(MailMessagesTest, ResultFieldsLieAtTheirOffsets) {
  Bytes take = head(kMailTakeResult);
  take.push_back(0xFE);  // -2
  // Pads bytes 3 to 7 so that the id starts at 8; the number then stands at 16, which makes the 17
  // bytes expected below.
  take.resize(8, 0);
  putId(take, kMailId);
  take.push_back(0x81);  // -127
  MailTakeResult taken;
  ASSERT_EQ(decode(take.data(), static_cast<uint32_t>(take.size()), taken), 17);
  EXPECT_EQ(taken.result, -2);
  EXPECT_EQ(taken.mailId, kMailId);
  EXPECT_EQ(taken.number, -127);
  for (uint16_t id : {kMailDeleteResult, kMailReturnResult, kMailForwardResult}) {
    SCOPED_TRACE(id);
    Bytes bytes = head(id);
    bytes.push_back(4);
    // The padding is 0x33 and not zero on purpose of the comparison below: out equals bytes only
    // if decoding keeps these five bytes and encoding writes them back.
    bytes.resize(8, 0x33);
    putId(bytes, kMailId);
    Bytes out;
    int read = 0;
    bool known = false;
    ASSERT_TRUE(
        reencodeMail(id, bytes.data(), static_cast<uint32_t>(bytes.size()), out, read, known));
    EXPECT_EQ(out, bytes);
    MailDeleteResult removed;
    // The delete result is also decoded into its fields; the other two are checked through the
    // round trip alone.
    if (id == kMailDeleteResult) {
      ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), removed), 16);
      EXPECT_EQ(removed.result, 4);
      EXPECT_EQ(removed.mailId, kMailId);
    }
  }
}

TEST(MailMessagesTest, TheTitleAccessorsReadTheFourValuesWithTheirSigns) {
  zephrin::CMailTitleData title;
  title.setOrderValue(-5);
  title.setSecondsLeft(-60);
  // Both amounts lie above the largest signed 32-bit value, 2147483647. Read as signed, this one
  // would be -16 and the payment due -1294967296.
  title.setMoney(0xFFFFFFF0u);
  title.setPaymentDue(3000000000u);
  EXPECT_EQ(title.orderValue(), -5);
  EXPECT_EQ(title.secondsLeft(), -60);
  EXPECT_EQ(title.money(), 0xFFFFFFF0u);
  EXPECT_EQ(title.paymentDue(), 3000000000u);
  // The wire order: order value, seconds left, money, payment due.
  zephrin::GMA2C_Mail_GetMailTitleListResult list;
  SetMailId(title.mailId, kMailId);
  std::strcpy(title.sender, "Sample Guide");
  std::strcpy(title.title, "Welcome");
  title.flags = 6;
  list.more = 1;
  list.titles = {title};
  const Bytes bytes = EncodeMailTitleList(list);
  zephrin::GMA2C_Mail_GetMailTitleListResult back;
  // The decoder must use up exactly the bytes the writer made, so a field written at the wrong
  // width shows here before the values are compared.
  ASSERT_EQ(back.SerializeFrom(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
  ASSERT_EQ(back.titles.size(), 1u);
  const zephrin::CMailTitleData& read = back.titles[0];
  EXPECT_EQ(MailIdOf(read.mailId), kMailId);
  EXPECT_EQ(std::string(read.sender), "Sample Guide");
  EXPECT_EQ(std::string(read.title), "Welcome");
  EXPECT_EQ(read.flags, 6);
  EXPECT_EQ(back.more, 1);
  EXPECT_EQ(read.orderValue(), -5);
  EXPECT_EQ(read.secondsLeft(), -60);
  EXPECT_EQ(read.money(), 0xFFFFFFF0u);
  EXPECT_EQ(read.paymentDue(), 3000000000u);
  // The sum is 35. The 12 and the 7 are the lengths of "Sample Guide" and "Welcome", each with a
  // one-byte length before it, so changing either text above means changing this sum.
  const size_t valuesAt = 2 + 3 + 8 + 1 + 1 + 12 + 1 + 7;
  int32_t order = 0;
  std::memcpy(&order, bytes.data() + valuesAt, 4);
  EXPECT_EQ(order, -5);
}

TEST(MailMessagesTest, TheContentWriterIsReadBackWithItsAttachments) {
  zephrin::GMA2C_Mail_GetMailContextResult content;
  SetMailId(content.mailId, kMailId);
  std::strcpy(content.text, "Hello there");
  zephrin::CMailAttachData idOnly;
  idOnly.itemTypeId = 1001;
  idOnly.cellIndex = 1;
  // blockLength stays at its default for this attachment, yet count() must still give 5 after the
  // round trip.
  idOnly.block[0] = 5;  // the count
  zephrin::CMailAttachData full;
  full.itemTypeId = 77;
  full.kind = 1;
  full.cellIndex = 2;
  full.blockLength = 3;
  full.block[0] = 9;
  full.extraLength = 2;
  // This is the last of the two extra bytes, so a writer that stopped one byte short would lose
  // it.
  full.extra[1] = 4;
  content.attachments = {idOnly, full};
  const Bytes bytes = EncodeMailContent(content);
  zephrin::GMA2C_Mail_GetMailContextResult back;
  ASSERT_EQ(back.SerializeFrom(bytes.data(), static_cast<uint32_t>(bytes.size())), bytes.size());
  EXPECT_EQ(MailIdOf(back.mailId), kMailId);
  EXPECT_EQ(std::string(back.text), "Hello there");
  ASSERT_EQ(back.attachments.size(), 2u);
  EXPECT_EQ(back.attachments[0].itemTypeId, 1001u);
  EXPECT_EQ(back.attachments[0].count(), 5u);
  EXPECT_EQ(back.attachments[1].kind, 1);
  EXPECT_EQ(back.attachments[1].cellIndex, 2);
  EXPECT_EQ(back.attachments[1].keptBlockLength(), 3u);
  EXPECT_EQ(back.attachments[1].block[0], 9);
  EXPECT_EQ(back.attachments[1].extra[1], 4);
}

TEST(MailMessagesTest, TheNewMailIsTheLibrarysForm) {
  zephrin::GMC2A_Mail_SendMail mail;
  std::strcpy(mail.receiver, "Ann");
  std::strcpy(mail.title, "Hi");
  mail.money = 500;
  mail.fee = 90;
  mail.cells = {3, 103};
  const Bytes bytes = EncodeMailSend(mail);
  // Spelled out by hand, so a mistake shared by writer and reader can't hide. Each text follows
  // its one-byte length, and 500 is 0x01F4, hence F4 01. The fee of 90 starts eight bytes after
  // the money does, and the cells come last as a count of 2 and one byte each.
  const Bytes expected = {0xB5, 0x02, 3, 'A', 'n', 'n', 2,  'H', 'i', 0, 0, 0xF4, 1,
                          0,    0,    0, 0,   0,   0,   90, 0,   0,   0, 2, 3,    103};
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace cvgame::msg::mail_test
