// The mail decoders, the send request and the version flags.
#include "zephrin/mail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "orvix/kernel/core_config.h"
#include "support/capture_appender.h"
#include "zephrin/mail_bytes.h"
#include "zephrin/ver_flag.h"

namespace {

using namespace zephrin;
using zephrin::test::mailAttachment;
using zephrin::test::mailContent;
using zephrin::test::mailTitle;
using zephrin::test::titleList;

const char kTitleWarn[] = "[CMailTitleData::SerializeFrom]!\r\n";
const char kListWarn[] = "[GMA2C_Mail_GetMailTitleListResult::SerializeFrom]!\r\n";
const char kContentWarn[] = "[GMA2C_Mail_GetMailContextResult::SerializeFrom]!\r\n";

// Compares whole lines, so the line ending in the constants above is part of the match.
bool logged(const orvix::test::CaptureAppender& log, const std::string& message) {
  for (const std::string& line : log.messages())
    if (line == message) return true;
  return false;
}

TEST(MailTitle, DecodesEveryField) {
  const auto bytes = mailTitle("sender", "a title", 0x0E);
  CMailTitleData title;
  // The fixed part is 27 bytes: 8 for the id, 1 for the flags, 1 for each text length and 16 for
  // the four values. The texts travel without a terminating zero.
  ASSERT_EQ(title.SerializeFrom(bytes.data(), bytes.size()), 27u + 6 + 7);
  EXPECT_EQ(title.mailId[0], 1u);
  EXPECT_EQ(title.mailId[1], 2u);
  EXPECT_EQ(title.flags, 0x0E);
  EXPECT_STREQ(title.sender, "sender");
  EXPECT_STREQ(title.title, "a title");
  EXPECT_EQ(title.value1, 100u);
  EXPECT_EQ(title.value2, 200u);
  EXPECT_EQ(title.value3, -3);
  EXPECT_EQ(title.value4, 400);
}

TEST(MailTitle, LengthLimits) {
  const struct {
    size_t sender, title;
    bool refused;
  } cases[] = {{30, 32, false}, {31, 0, true}, {0, 33, true}, {255, 0, true}, {0, 0, false}};
  // A sender may have 30 bytes and a title 32, and both may be empty. One byte more refuses the
  // title with a read count of 0 and a warning, so 0 tells the caller to stop.
  for (const auto& c : cases) {
    orvix::test::CaptureAppender log;
    const auto bytes = mailTitle(std::string(c.sender, 's'), std::string(c.title, 't'));
    CMailTitleData title;
    const uint32_t read = title.SerializeFrom(bytes.data(), bytes.size());
    EXPECT_EQ(read, c.refused ? 0u : bytes.size()) << c.sender << "/" << c.title;
    EXPECT_EQ(logged(log, kTitleWarn), c.refused) << c.sender << "/" << c.title;
    // At 30 characters this also shows that the decoder adds the terminating zero that the bytes
    // lack.
    if (!c.refused) EXPECT_EQ(std::string(title.sender), std::string(c.sender, 's'));
  }
}

// Cut at every offset: the count read stops at the last whole field, a
// text's length byte counting as read.
TEST(MailTitle, CutAtEveryOffset) {
  const auto bytes = mailTitle("abc", "de");  // 8 + 1 + 1+3 + 1+2 + 16
  // Offsets where a field is complete. A cut at 12 falls inside the sender's text, so the result
  // is 10: the length byte counts, the two characters present do not.
  const uint32_t fieldEnds[] = {0, 8, 9, 10, 13, 14, 16, 20, 24, 28, 32};
  for (uint32_t cut = 0; cut <= bytes.size(); ++cut) {
    uint32_t expected = 0;
    // The offsets ascend, so the last one that fits wins.
    for (uint32_t end : fieldEnds)
      if (end <= cut) expected = end;
    CMailTitleData title;
    EXPECT_EQ(title.SerializeFrom(bytes.data(), cut), expected) << cut;
    // value3 lies at offsets 24 to 27. With a byte of it missing it keeps its initial 0 and takes
    // no partial value.
    if (cut >= 28) EXPECT_EQ(title.value3, -3);
    if (cut < 28) EXPECT_EQ(title.value3, 0);
  }
}

TEST(MailTitleList, CountsAndEarlyEnds) {
  orvix::test::CaptureAppender log;
  std::vector<std::vector<uint8_t>> sixty(60, mailTitle("s", "t"));
  const auto full = titleList(sixty);
  GMA2C_Mail_GetMailTitleListResult list;
  EXPECT_EQ(list.SerializeFrom(full.data(), full.size()), full.size());
  EXPECT_EQ(list.titles.size(), 60u);
  EXPECT_EQ(list.more, 1);

  // A 61st title refuses the whole message with a result of 0, instead of cutting the list at 60.
  sixty.push_back(mailTitle("s", "t"));
  const auto tooMany = titleList(sixty);
  GMA2C_Mail_GetMailTitleListResult refused;
  EXPECT_EQ(refused.SerializeFrom(tooMany.data(), tooMany.size()), 0u);
  EXPECT_TRUE(logged(log, kListWarn));

  GMA2C_Mail_GetMailTitleListResult none;
  const auto empty = titleList({});
  // Five bytes come before the first title, and an empty list is just those.
  EXPECT_EQ(none.SerializeFrom(empty.data(), empty.size()), 5u);
  EXPECT_TRUE(none.titles.empty());
}

TEST(MailTitleList, ARefusedOrShortTitleEndsTheList) {
  const auto good = mailTitle("s", "t");
  const auto bad = mailTitle(std::string(31, 's'), "t");
  // A good title has 27 + 1 + 1 = 29 bytes, so two of them with the header make 63. In the last
  // case 3 bytes are removed, value4 is incomplete and its 4 bytes are not counted, which gives 59
  // although 60 are present. A refused title reports no size, so the start of the next one is
  // unknown and reading ends there.
  const struct {
    std::vector<uint8_t> message;
    size_t titles;
    uint32_t read;
  } cases[] = {
      // the count promises 5, the bytes hold 2
      {titleList({good, good}, 5), 2, static_cast<uint32_t>(5 + 2 * good.size())},
      // the second title is refused: the list ends after the first
      {titleList({good, bad, good}), 1, static_cast<uint32_t>(5 + good.size())},
      // the second title ends inside its values: kept, and the list ends
      {[&] {
         auto m = titleList({good, good}, 3);
         m.resize(m.size() - 3);
         return m;
       }(),
       2, static_cast<uint32_t>(5 + 2 * good.size() - 4)},
  };
  for (const auto& c : cases) {
    GMA2C_Mail_GetMailTitleListResult list;
    EXPECT_EQ(list.SerializeFrom(c.message.data(), c.message.size()), c.read);
    EXPECT_EQ(list.titles.size(), c.titles);
  }
}

TEST(MailAttachment, BlockForms) {
  // At most 120 block bytes and 302 extra bytes are kept. The length fields still give the sizes
  // sent, so code that walks the arrays has to use the kept lengths: with a block of 121, index
  // 120 is already outside.
  const struct {
    uint32_t block, extra;
    uint32_t keptBlock, keptExtra;
  } cases[] = {{0, 0, 0, 0},
               {1, 1, 1, 1},
               {120, 302, 120, 302},
               {121, 303, 120, 302},
               {255, 1000, 120, 302}};
  for (const auto& c : cases) {
    const auto bytes = mailAttachment(c.block, c.extra);
    CMailAttachData attach;
    // The bytes that are not kept are still consumed, so a following attachment starts at the
    // right place.
    ASSERT_EQ(attach.SerializeFrom(bytes.data(), bytes.size()), bytes.size()) << c.block;
    EXPECT_EQ(attach.itemTypeId, 7001u);
    EXPECT_EQ(attach.cellIndex, 3);
    EXPECT_EQ(attach.blockLength, c.block);
    EXPECT_EQ(attach.keptBlockLength(), c.keptBlock);
    EXPECT_EQ(attach.extraLength, c.extra);
    EXPECT_EQ(attach.keptExtraLength(), c.keptExtra);
    // With a block length of zero, a count and a second value are sent in place of the block.
    if (c.block == 0) {
      EXPECT_EQ(attach.count(), 5u);
      EXPECT_EQ(attach.secondValue(), 9u);
    }
    // The test bytes follow their index, so the last kept one shows that the cut happened at the
    // end: for 120 it is 119.
    if (c.keptBlock > 0)
      EXPECT_EQ(attach.block[c.keptBlock - 1], static_cast<uint8_t>(c.keptBlock - 1));
    if (c.keptExtra > 0)
      EXPECT_EQ(attach.extra[c.keptExtra - 1], static_cast<uint8_t>((c.keptExtra - 1) * 7));
  }
}

TEST(MailAttachment, ShortForms) {
  const auto zeroBlock = mailAttachment(0, 4);
  const struct {
    uint32_t available, read;
  } cases[] = {{14, 7}, {15, 15}, {16, 15}, {17, 17}, {20, 17}, {21, 21}, {6, 6}, {3, 0}};
  for (const auto& c : cases) {
    CMailAttachData attach;
    EXPECT_EQ(attach.SerializeFrom(zeroBlock.data(), c.available), c.read) << c.available;
  }
}

TEST(MailContent, TextAndAttachments) {
  const auto message = mailContent("hello", {mailAttachment(0, 0), mailAttachment(10, 2)});
  GMA2C_Mail_GetMailContextResult content;
  ASSERT_EQ(content.SerializeFrom(message.data(), message.size()), message.size());
  EXPECT_STREQ(content.text, "hello");
  EXPECT_EQ(content.mailId[0], 11u);
  ASSERT_EQ(content.attachments.size(), 2u);
  // The right length in the second attachment shows that the first was stepped over exactly.
  EXPECT_EQ(content.attachments[1].blockLength, 10);
}

TEST(MailContent, Limits) {
  const struct {
    size_t text;
    size_t attachments;
    // The limits are 499 text bytes and 12 attachments; 500 or 13 refuses the whole message.
    bool refused;
  } cases[] = {{499, 12, false}, {500, 0, true}, {0, 13, true}, {0, 0, false}};
  for (const auto& c : cases) {
    orvix::test::CaptureAppender log;
    const auto message =
        mailContent(std::string(c.text, 'x'),
                    std::vector<std::vector<uint8_t>>(c.attachments, mailAttachment(2, 2)));
    GMA2C_Mail_GetMailContextResult content;
    EXPECT_EQ(content.SerializeFrom(message.data(), message.size()),
              c.refused ? 0u : message.size())
        << c.text;
    EXPECT_EQ(logged(log, kContentWarn), c.refused);
    if (c.text == 500) EXPECT_EQ(content.text[0], '\0');  // refused before any copy
    if (!c.refused) EXPECT_EQ(strlen(content.text), c.text);
  }
}

TEST(MailContent, TextPastTheMessageIsRefused) {
  orvix::test::CaptureAppender log;
  auto message = mailContent("0123456789", {});
  // Thirteen bytes come before the text, so 5 of the 10 announced characters are left. Unlike a
  // cut title, which gives the bytes read so far, this returns 0 and leaves the text empty.
  message.resize(13 + 5);
  GMA2C_Mail_GetMailContextResult content;
  EXPECT_EQ(content.SerializeFrom(message.data(), message.size()), 0u);
  EXPECT_TRUE(logged(log, kContentWarn));
  EXPECT_EQ(content.text[0], '\0');
}

TEST(MailContent, CutAtEveryOffsetNeverReadsPast) {
  // The second attachment exceeds both kept lengths, so cuts also fall among bytes that are
  // skipped and not stored.
  const auto message = mailContent("text", {mailAttachment(0, 3), mailAttachment(130, 310)});
  for (uint32_t cut = 0; cut < message.size(); ++cut) {
    std::vector<uint8_t> copy(message.begin(),
                              message.begin() + cut);  // exact size for the sanitizer
    GMA2C_Mail_GetMailContextResult content;
    const uint32_t read = content.SerializeFrom(copy.data(), cut);
    EXPECT_LE(read, cut);
    EXPECT_LE(content.attachments.size(), 2u);
  }
}

// Every combination of each field below, at and past its cut.
TEST(SendMail, LengthForEveryCombinationOfCuts) {
  const size_t names[] = {0, 1, 30, 31};
  const size_t texts[] = {0, 499, 500};
  const size_t cells[] = {0, 12, 13, 255};
  for (size_t receiver : names)
    for (size_t title : names)
      for (size_t text : texts)
        for (size_t count : cells) {
          GMC2A_Mail_SendMail request;
          // A field filled to its end has no zero at all.
          std::fill_n(request.receiver, receiver, 'r');
          std::fill_n(request.title, title, 't');
          std::fill_n(request.text, text, 'x');
          // The list may be longer than what is sent: of 255 cells 12 are written.
          request.cells.assign(count, 4);
          GMC2A_Mail_SendMail::Output out{};
          // The fixed part is 19 bytes: 2 for the type, 1 + 1 + 2 for the text lengths, 3 × 4 for
          // the amounts and 1 for the cell count. With every field past its cut the length is 19 +
          // 30 + 30 + 499 + 12 = 590.
          const uint32_t expected = 19 + std::min<size_t>(receiver, 30) +
                                    std::min<size_t>(title, 30) + std::min<size_t>(text, 499) +
                                    std::min<size_t>(count, 12);
          ASSERT_EQ(request.SerializeTo(out), expected)
              << receiver << "/" << title << "/" << text << "/" << count;
          // The length byte has to hold the cut length, or a reader would take the following
          // fields for text.
          EXPECT_EQ(out[2], std::min<size_t>(receiver, 30));
        }
}

TEST(SendMail, Layout) {
  GMC2A_Mail_SendMail request;
  std::strcpy(request.receiver, "ab");
  std::strcpy(request.title, "c");
  std::strcpy(request.text, "de");
  request.money = 0x01020304;
  request.codMoney = 5;
  request.fee = 9999;
  request.cells = {7, 8};
  GMC2A_Mail_SendMail::Output out{};
  const uint32_t length = request.SerializeTo(out);
  // The numbers are sent low byte first: 0x01020304 becomes 4, 3, 2, 1 and 9999, which is 0x270F,
  // becomes 0F 27. The text length takes two bytes, the other two lengths one each. The total is
  // 19 + 2 + 1 + 2 + 2 = 26 bytes.
  const std::vector<uint8_t> expected = {0xB5, 0x02, 2, 'a', 'b', 1, 'c',  2,    0, 'd', 'e', 4, 3,
                                         2,    1,    5, 0,   0,   0, 0x0F, 0x27, 0, 0,   2,   7, 8};
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + length), expected);
}

TEST(VersionFlags, ReadOnceFromTheConfiguration) {
  const struct {
    int32_t job3, job5, mailItem;
    bool flags[3];
  } cases[] = {{0, 0, 0, {false, false, false}},
               {1, 0, 7, {true, false, true}},
               {0, -1, 0, {false, true, false}}};
  // A flag is on for any nonzero value, so 7 and -1 count like 1. The variables are set before the
  // flags object is created.
  for (const auto& c : cases) {
    orvix::kernel::CoreConfig config("no-such-config-file.xml");
    config.setIntegerVar("VERFLAG_AVAILABLE_JOB3", c.job3);
    config.setIntegerVar("VERFLAG_AVAILABLE_JOB5", c.job5);
    config.setIntegerVar("VERFLAG_MAILITEM", c.mailItem);
    CVerFlag flags(&config);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(flags.IsFlagOn(i), c.flags[i]) << i;
    // Switches the variable to the opposite state, so a second reading would be noticed.
    config.setIntegerVar("VERFLAG_MAILITEM", c.mailItem == 0 ? 1 : 0);
    EXPECT_EQ(flags.IsFlagOn(2), c.flags[2]);  // read once
    // Index 31 is valid and simply off; 32 is the first one refused and logged below.
    EXPECT_FALSE(flags.IsFlagOn(31));
  }
  orvix::kernel::CoreConfig config("no-such-config-file.xml");
  CVerFlag flags(&config);
  orvix::test::CaptureAppender log;
  EXPECT_FALSE(flags.IsFlagOn(32));
  EXPECT_TRUE(logged(log, "[CVerFlag::IsFlagOn]nFlagIndex = 32.\r\n"));
  // The second argument is a mask and not a bit number: 6 & 2 is 2, but 5 & 2 is 0 although bit 2
  // of 5 is set.
  EXPECT_TRUE(anyFlagOn(6, 2));
  EXPECT_FALSE(anyFlagOn(5, 2));
}

}  // namespace
