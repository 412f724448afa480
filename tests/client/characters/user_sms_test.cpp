// The local player's text-message setters: each changes the record and
// sends its request (a 4-byte head of id and payload length) only when the
// record reports a change; texts go as min(length + 1, room) bytes ending
// in 0, and numbers that are no 32-bit whole numbers reach nothing.
#include <string>
#include <vector>

#include "user_bridges_fixture.h"

namespace cvchars::test {
namespace {

class UserSmsTest : public UserBridgesTest {};

struct SmsCase {
  std::string call;
  bool changed;
  std::vector<std::string> requests;
};

// A head and a text of count times the character, with its 0.
std::string textRequest(const std::string& head, char c, size_t count) {
  std::string text = head;
  char byte[4];
  std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned char>(c));
  for (size_t i = 0; i < count; ++i) text += byte;
  return text + " 00";
}

TEST_F(UserSmsTest, SettersSendTheirBytesOrNothing) {
  user()._personalRecord.templates[1].ID = 9;
  const std::string forty(40, '4');
  const std::string long_name(25, 'n');
  const SmsCase cases[] = {
      {"u:SmsSetArea(7)", true, {"0b 03 04 00 07 00 00 00"}},
      {"u:SmsSetArea(7)", true, {}},
      {"u:SmsSetArea(1/0)", true, {}},
      {"u:SmsSetPhoneNumber('123')", true, {"0c 03 04 00 31 32 33 00"}},
      {"u:SmsSetPhoneNumber('123')", false, {}},
      {"u:SmsSetPhoneNumber('" + forty + "')", true, {textRequest("0c 03 1e 00", '4', 29)}},
      {"u:SmsSetSelfIntroduce('hi')", true, {"0d 03 03 00 68 69 00"}},
      {"u:SmsSetOpenSMS(true)", true, {"0e 03 01 00 01"}},
      {"u:SmsSetOpenSMS(true)", false, {}},
      {"u:SmsAddToBlacklist(5)", true, {"10 03 04 00 05 00 00 00"}},
      {"u:SmsAddToBlacklist(5)", false, {}},
      {"u:SmsAddToBlacklist(0)", false, {}},
      {"u:SmsAddToBlacklist(0/0)", false, {}},
      {"u:SmsAddToBlacklist(4294967295)", true, {"10 03 04 00 ff ff ff ff"}},
      {"u:SmsDelFromBlacklist(5)", true, {"11 03 04 00 05 00 00 00"}},
      {"u:SmsDelFromBlacklist(5)", false, {}},
      {"u:SmsSetAllowAllTime()", false, {}},
      {"u:SmsSetOpen(1, true)", true, {"13 03 02 00 01 01"}},
      {"u:SmsSetOpen(5, true)", false, {}},
      {"u:SmsSetOpen(2^40, true)", false, {}},
      {"u:SmsSetAllowAllTime()", true, {"12 03 00 00"}},
      {"u:SmsSetStartTime(2, 600)", true, {"14 03 05 00 02 58 02 00 00"}},
      {"u:SmsSetStartTime(-1, 600)", false, {}},
      {"u:SmsSetEndTime(2, 1439)", false, {}},
      {"u:SmsSetEndTime(2, 1200)", true, {"15 03 05 00 02 b0 04 00 00"}},
      {"u:SmsSetTemplate(9, true, 'ab')",
       true,
       {"17 03 0c 00 09 00 00 00 01 03 00 00 00 61 62 00"}},
      {"u:SmsSetTemplate(9, false, 'ab')",
       true,
       {"17 03 0c 00 09 00 00 00 00 03 00 00 00 61 62 00"}},
      {"u:SmsSetTemplate(9, false, 'ab')", false, {}},
      {"u:SmsSetTemplate(4, true, 'x')", false, {}},
      {"u:SmsSetTemplate(9, true, '" + long_name + "')",
       true,
       {textRequest("17 03 1d 00 09 00 00 00 01 14 00 00 00", 'n', 19)}},
  };
  for (const SmsCase& c : cases) {
    // "SmsSetArea" answers nothing: its case is always taken as true.
    const bool area = c.call.rfind("u:SmsSetArea", 0) == 0;
    EXPECT_TRUE(run("got = " + c.call)) << c.call;
    if (!area) EXPECT_EQ(value<bool>("got"), c.changed) << c.call;
    EXPECT_EQ(sent(), c.requests) << c.call;
  }
  EXPECT_EQ(user()._personalRecord._smsInfoToFriend._personalInfo.getPhoneNumber(),
            std::string(29, '4'));
}

// A full blacklist of 60 takes no further id and sends nothing.
TEST_F(UserSmsTest, AFullBlacklistTakesNoMore) {
  for (uint32_t id = 1; id <= 60; ++id) ASSERT_TRUE(user().smsAddToBlacklist(id)) << id;
  EXPECT_EQ(sent().size(), 60u);
  EXPECT_TRUE(run("got = u:SmsAddToBlacklist(61)"));
  EXPECT_FALSE(value<bool>("got"));
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

// The text's length is counted within its room: a text with no 0 in reach
// is never read past it (the address sanitizer watches the block).
TEST_F(UserSmsTest, ATextWithoutItsZeroIsReadOnlyWithinItsRoom) {
  const std::vector<char> unterminated(zephrin::CPersonalInfo::kPhoneRoom, '7');
  ASSERT_TRUE(user().smsSetPhoneNumber(unterminated.data()));
  EXPECT_EQ(sent(), std::vector<std::string>{textRequest("0c 03 1e 00", '7', 29)});
  const std::vector<char> name(zephrin::CSmsTemplate::kNameRoom, 'k');
  user()._personalRecord.templates[0].ID = 3;
  ASSERT_TRUE(user().smsSetTemplate(3, true, name.data()));
  EXPECT_EQ(sent(), std::vector<std::string>{
                        textRequest("17 03 1d 00 03 00 00 00 01 14 00 00 00", 'k', 19)});
}

// The server's copy replaces the record whole; the scripts read the
// player's own record.
TEST_F(UserSmsTest, TheServersCopyReplacesTheRecord) {
  zephrin::CSmsSetup copy;
  copy.blacklist[3] = 44;
  copy._smsInfoToFriend._personalInfo.area = 12;
  user().setSmsSetup(copy);
  EXPECT_TRUE(user()._personalRecord.inBlacklist(44));
  EXPECT_EQ(user()._personalRecord._smsInfoToFriend._personalInfo.getArea(), 12u);
  EXPECT_TRUE(run("got = (u:GetSmsSetup() ~= nil)"));
  EXPECT_TRUE(value<bool>("got"));
  EXPECT_FALSE(user().smsAddToBlacklist(44));
  EXPECT_EQ(sent(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cvchars::test
