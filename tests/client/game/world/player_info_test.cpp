// A player's information card, properties and switch word, a team
// member's points, the highest level, the account and role MPIDs and the
// rename answer on the headless game object; each message cut short of
// its least length is refused before anything changes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "equip_refresh_probe.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test {
namespace {

namespace msg = cvgame::msg;

// Fields not set here keep the struct's defaults. The name is written with its field's size as the
// bound, while the free text takes exactly the string's bytes, with no terminating zero added.
msg::PlayerInfo card(const std::string& name, uint32_t classCode, uint8_t sex, int16_t level,
                     uint16_t mapId, const std::string& freeText) {
  msg::PlayerInfo info;
  msg::setFieldText(info.name, sizeof info.name, name);
  info.classCode = classCode;
  info.sex = sex;
  info.level = level;
  info.mapId = mapId;
  info.freeText.assign(freeText.begin(), freeText.end());
  return info;
}

// Packs the four parts into one decimal number: classCode(3, 12, 56, 78) is 300125678. Keep number
// below 10000 and b and c below 100, or they carry into the part to their left; a job above 42 no
// longer fits 32 bits.
uint32_t classCode(uint32_t job, uint32_t number, uint32_t b, uint32_t c) {
  return job * 100000000u + number * 10000u + b * 100u + c;
}

class PlayerInfoTest : public PlayerNoticeTest {
 protected:
  void SetUp() override {
    // The base builds game_ with a pointer to notices_, so texts and levels filled in afterwards
    // are still found when a handler asks for them.
    PlayerNoticeTest::SetUp();
    notices_.texts = {{"STRING_PRO_LVL", "Lv"},
                      {"STRING_SEX_MALE", "male"},
                      {"STRING_SEX_FEMALE", "female"},
                      {"STUDENT_NUMBER", "no.%d %s %d-%d"},
                      {"RENAME_OK", "renamed"}};
    notices_.levels = {{12, "Port Town"}};
  }
  // Gives the line only when exactly one notice was shown and it is a box. Anything else gives a
  // count, so a failed comparison tells how many were shown; a lone hint counts as 1 shown.
  std::string box() const {
    return notices_.shown.size() == 1 && notices_.shown[0].rfind("box ", 0) == 0
               ? notices_.shown[0]
               : "<" + std::to_string(notices_.shown.size()) + " shown>";
  }
};

// The card's text in order: name, level, sex line, student number with
// the job names of the job bit, the map's name, the free text.
TEST_F(PlayerInfoTest, TheInformationCardShowsItsLinesInOrder) {
  // Jobs 1 to 4 expect the bit one below their number: job 3 gives 1 << 2, shown as job4. Job 6
  // comes out as bit 0 like job 1, and job 0 as bit 31. Sex 1 and 2 add their word and a line
  // break; 0 and 3 add neither, so the student number follows the level on the same line.
  const struct {
    const char* what;
    msg::PlayerInfo info;
    std::string text;
  } cases[] = {
      {"job 3 of 12, 56, 78, male, a known map",
       card("ann", classCode(3, 12, 56, 78), 1, 7, 12, "hi"),
       "ann\nLv 7 male\nno.12 job4 56-78\nPort Town\nhi"},
      {"job 6 takes bit 0", card("bob", classCode(6, 1, 2, 3), 2, 30, 0, ""),
       "bob\nLv 30 female\nno.1 job1 2-3\n"},
      {"sex 0: no sex line, no break", card("cy", classCode(1, 5, 0, 9), 0, 1, 0, "x"),
       "cy\nLv 1 no.5 job1 0-9\nx"},
      {"job 0 takes bit 31", card("di", classCode(0, 4, 4, 4), 3, 2, 0, ""),
       "di\nLv 2 no.4 job2147483648 4-4\n"},
      {"jobs 2 and 4", card("ed", classCode(2, 0, 0, 0), 0, 5, 0, ""), "ed\nLv 5 no.0 job2 0-0\n"},
      {"an unknown map has no line", card("fa", classCode(4, 0, 0, 0), 0, 5, 99, "t"),
       "fa\nLv 5 no.0 job8 0-0\nt"},
  };
  for (const auto& c : cases) {
    notices_.shown.clear();
    EXPECT_EQ(handle(c.info), 0) << c.what;
    EXPECT_EQ(box(), "box " + c.text + "|0|0|0") << c.what;
  }
}

// The name ends at its first zero inside its 31 bytes, and a full field
// is read no further; the free text ends at its first zero.
TEST_F(PlayerInfoTest, TheCardsTextsEndAtTheirFirstZeroInsideTheirFields) {
  msg::PlayerInfo full = card("", classCode(1, 0, 0, 0), 0, 1, 0, "");
  // Fills all 31 bytes and leaves no zero, so the reader has to stop at the field's size; running
  // on would add bytes after the expected 31 letters.
  std::memset(full.name, 'n', sizeof full.name);
  full.freeText = {'o', 'k', 0, 'j', 'u', 'n', 'k'};
  EXPECT_EQ(handle(full), 0);
  EXPECT_EQ(box(), "box " + std::string(31, 'n') + "\nLv 1 no.0 job1 0-0\nok|0|0|0");
}

TEST_F(PlayerInfoTest, IntegerPropertiesReachOnlyTheUsersOwnProperties) {
  NotedUser* user = addUser(1);
  NotedPlayer* other = addPlayer("ann", 7);
  msg::PlayerPropertyInteger message;
  message.entries = {{3, 40}, {20, 7}};
  message.player = wire(other->MPID);
  EXPECT_EQ(handle(message), 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{});
  message.player = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(message), -1);
  // The user's entries are its own properties, in order: the extended
  // value (43) and the player flag (53), the later one of an id winning.
  message.entries = {{43, 40}, {53, 7}, {43, 41}};
  message.player = wire(user->MPID);
  EXPECT_EQ(handle(message), 0);
  EXPECT_EQ(user->_nExtValue, 41u);
  EXPECT_EQ(user->_cPlayerFlag, 7);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{});
}

// The addressee picks the way: another player's text lands in that player's own field, while the
// user's goes out as dialog message 381, whole and still encoded, and leaves the user's own field
// empty.
TEST_F(PlayerInfoTest, StringPropertiesGoToTheEquipmentDialogOrToThePlayer) {
  NotedUser* user = addUser(1);
  NotedPlayer* other = addPlayer("ann", 7);
  msg::PlayerPropertyString message;
  message.record = {1, 55, 3, 'a', 'b', 'c'};  // one entry: type 55, "abc"
  message.player = wire(other->MPID);
  EXPECT_EQ(handle(message), 0);
  EXPECT_STREQ(other->_szStrPro55, "abc");
  EXPECT_TRUE(dialogBodies_.empty());
  message.player = wire(user->MPID);
  EXPECT_EQ(handle(message), 0);
  ASSERT_EQ(dialogBodies_.size(), 1u);
  EXPECT_EQ(dialogBodies_[0].id, 381);
  EXPECT_EQ(dialogBodies_[0].bytes, encoded(message));
  EXPECT_STREQ(user->_szStrPro55, "");
  message.player = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(message), -1);
}

// What a switch change refreshes, by the bits that changed.
TEST_F(PlayerInfoTest, ASwitchChangeRefreshesWhatShowsItsBits) {
  NotedUser* user = addUser(1);
  NotedPlayer* other = addPlayer("ann", 7);
  other->setDBID(4242);
  // The dialogs get an MPID as one 64-bit value, index in the high half and key in the low: key 7
  // with index 1 is 4294967303.
  const std::string card7 = std::to_string((1ll << 32) | 7),
                    card1 = std::to_string((1ll << 32) | 1);
  // What counts is the difference between before and after, so clearing a bit refreshes like
  // setting it. Every row expects refreshEntry. Bit 11 adds refreshIfShown and, for the user, the
  // equipment view; bit 17, or bit 30 along with bit 11, also brings the shown set again, and bits
  // 16 and 31 add nothing.
  const struct {
    const char* what;
    CClientCharPlayer* player;
    uint32_t before, after;
    std::vector<std::string> calls;
    bool refreshed = false;  // the shown set again, its worn hat with it
  } cases[] = {
      {"only bit 11, another player",
       other,
       0x0,
       0x800,
       {"CDlgInfoCard:refreshEntry " + card7, "CDlgInfoCard:refreshIfShown " + card7}},
      {"only bit 11, the user",
       user,
       0x800,
       0x0,
       {"CDlgInfoCard:refreshEntry " + card1, "CDlgInfoCard:refreshIfShown " + card1,
        "CDlgEquip:refreshCharView 0"}},
      {"bit 17", other, 0x0, 0x20000, {"CDlgInfoCard:refreshEntry " + card7}, true},
      {"bit 30 and bit 11",
       other,
       0x40000000,
       0x800,
       {"CDlgInfoCard:refreshEntry " + card7, "CDlgInfoCard:refreshIfShown " + card7},
       true},
      {"bits 16 and 31 only", other, 0x80010000, 0x0, {"CDlgInfoCard:refreshEntry " + card7}},
  };
  other->GetEquip(0)->nID = 5001;
  other->GetEquip(0)->wCountOrEndure = 1;  // not broken
  EquipRefreshProbe refreshes(lua_);
  for (const auto& c : cases) {
    // Only the low half is set, so the high half starts at 0 in each row and the message's second
    // word, 5, changes bits 32 and 34 each time without adding to the expected calls.
    c.player->_nPlayerSwitch = c.before;
    recorder_.calls.clear();
    refreshes.take();
    msg::PlayerSwitch message{.player = wire(c.player->MPID), .words = {c.after, 5}};
    EXPECT_EQ(handle(message), 1) << c.what;
    EXPECT_EQ(c.player->_nPlayerSwitch, c.after | (uint64_t{5} << 32)) << c.what;
    EXPECT_EQ(recorder_.calls, c.calls) << c.what;
    EXPECT_EQ(refreshes.take(), c.refreshed ? std::vector<uint32_t>{4242} : std::vector<uint32_t>{})
        << c.what;
  }
  recorder_.calls.clear();
  // An unknown player still answers 1 here, where the property messages answer -1; that nothing
  // happened shows only in the empty calls.
  EXPECT_EQ(handle(msg::PlayerSwitch{.player = wire(bxMPID{99, 1}), .words = {0x800, 0}}), 1);
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(PlayerInfoTest, ATeamMembersPointsGoWholeToTheTeamPortraits) {
  // No player with this MPID was added, so the expected 0 and the unchanged body show that the
  // message is passed on whether or not the game knows the player.
  const msg::PlayerAttrChanged message{
      .kind = 1, .value = 30, .maximum = 90, .player = wire(bxMPID{7, 1})};
  EXPECT_EQ(handle(message), 0);
  ASSERT_EQ(dialogBodies_.size(), 1u);
  EXPECT_EQ(dialogBodies_[0].id, 775);
  EXPECT_EQ(dialogBodies_[0].bytes, encoded(message));
}

// The three fixed-size messages: their own line, -1 and nothing changed
// at any other length.
TEST_F(PlayerInfoTest, FixedSizeMessagesOfAnotherLengthChangeNothing) {
  const std::string maxLine = "[CGame::onA2CPlayerMaxLevel]: pack length error! \r\n";
  // The encoded message is three bytes, so with the extra byte the lengths tried are 4, 2 and then
  // the right 3; the level stays at its starting 100 until the last.
  msg::Bytes level = encoded(msg::MaxLevel{.level = 70});
  level.push_back(0);
  EXPECT_EQ(handleBytes(level), -1);
  EXPECT_EQ(handleBytes(level, 2), -1);
  EXPECT_EQ(logged(maxLine), 2u);
  EXPECT_EQ(game_->getMaxPlayerLevel(), 100u);
  EXPECT_EQ(handleBytes(level, 3), 0);
  EXPECT_EQ(game_->getMaxPlayerLevel(), 70u);

  const struct {
    msg::Bytes bytes;
    bxMPID cvgame::net::CClientNetIO::*field;
    std::string line;
  } identities[] = {
      {encoded(msg::UpdateAccount{.account = {{8, 9}}}), &cvgame::net::CClientNetIO::accountMPID,
       "[CGame::onUpdateAccountMpid]: sizeof(GMGW2C_UpdateAccountMPID) != nLength. \r\n"},
      {encoded(msg::UpdateRole{.role = {{8, 9}}}), &cvgame::net::CClientNetIO::roleMPID,
       "[CGame::onUpdateRoleMPID] <qorwen> sizeof(GMGW2C_UpdateRoleMPID) != nLength. \r\n"},
  };
  for (const auto& c : identities) {
    msg::Bytes longer = c.bytes;
    longer.push_back(1);
    EXPECT_EQ(handleBytes(longer), -1) << c.line;
    EXPECT_EQ(handleBytes(c.bytes, 9), -1) << c.line;
    EXPECT_EQ(logged(c.line), 2u);
    EXPECT_EQ(connection_.*c.field, bxMPID{}) << c.line;
    EXPECT_EQ(handleBytes(c.bytes), 0) << c.line;
    EXPECT_EQ(connection_.*c.field, (bxMPID{8, 9})) << c.line;
  }
  // Setting the account this way leaves the mode at 0, unlike the player selection, which sets it
  // to 1.
  EXPECT_EQ(connection_.mode, 0);
}

TEST_F(PlayerInfoTest, ThePlayerSelectionSetsTheAccountAndModeOne) {
  EXPECT_EQ(handle(msg::PlayerSelect{.account = {{4, 5}}}), 0);
  EXPECT_EQ(connection_.accountMPID, (bxMPID{4, 5}));
  EXPECT_EQ(connection_.mode, 1);
}

TEST_F(PlayerInfoTest, TheRenameAnswerShowsABoxOrAHintByItsLowBits) {
  // The low four bits choose the answer and, on success, the high four bits are the box's seconds:
  // 0x20 is answer 0 with 2 seconds, 0x32 is answer 2. Low values 5 and 15 show nothing, yet the
  // message still returns 0.
  const struct {
    uint8_t result;
    std::vector<std::string> shown;
  } cases[] = {
      {0x20, {"box renamed|257|1|2"}},
      {0x00, {"box renamed|257|1|0"}},
      {0x01, {"hint RENAME_NAME_EXIST"}},
      {0x32, {"hint RENAME_NAME_INVALID"}},
      {0x03, {"hint RENAME_UNKNOWN"}},
      {0x05, {}},
      {0xff, {}},
  };
  for (const auto& c : cases) {
    notices_.shown.clear();
    EXPECT_EQ(handle(msg::RenameResult{.result = c.result}), 0) << int(c.result);
    EXPECT_EQ(notices_.shown, c.shown) << int(c.result);
  }
}

// Every message one byte short of its least length is refused with its
// line and -1 before anything changes; at that length it is taken.
TEST_F(PlayerInfoTest, MessagesShortOfTheirLeastLengthAreRefusedUnchanged) {
  NotedUser* user = addUser(1);
  // The user's extended value (43) and player flag (53).
  msg::PlayerPropertyInteger integers{.player = wire(user->MPID), .entries = {{43, 2}, {53, 4}}};
  const struct {
    const char* name;
    msg::Bytes bytes;
    size_t least;
  } cases[] = {
      {"GMA2C_PLAYER_INFO", encoded(card("ann", 0, 1, 1, 0, "")), 45},
      {"GMA2C_PLAYER_PROPERTY_INTEGER", encoded(integers), 21},
      {"GMA2C_PLAYER_PROPERTY_STRING",
       encoded(msg::PlayerPropertyString{.player = wire(user->MPID), .record = {0}}), 11},
      {"GMA2C_PLAYER_SETSWITCH",
       encoded(msg::PlayerSwitch{.player = wire(user->MPID), .words = {0x800, 0}}), 18},
      {"GMA2C_PLAYER_ATTR_CHANGED", encoded(msg::PlayerAttrChanged{}), 19},
      {"GMA2C_RENAME_RESULT", encoded(msg::RenameResult{.result = 1}), 3},
      {"GMA2C_PLAYER_ERROR", encoded(msg::PlayerErrorNotice{.code = 0}), 14},
      {"GMA2C_PLAYER_SELECT", encoded(msg::PlayerSelect{.account = {{4, 5}}}), 10},
  };
  for (const auto& c : cases) {
    // The cut below is one byte short only if the encoded message has exactly its least length, so
    // a change of encoding stops the test here.
    ASSERT_EQ(c.bytes.size(), c.least) << c.name;
    const std::string line =
        "[" + std::string(c.name) + "] bad length " + std::to_string(c.least - 1) + "\r\n";
    log_.clear();
    recorder_.calls.clear();
    notices_.shown.clear();
    dialogBodies_.clear();
    // An accepted message in an earlier row leaves its values behind; both start at 0 again so
    // that the checks after the refusal mean something and 0x800 counts as a change.
    user->_nPlayerSwitch = 0;
    user->_nExtValue = 0;
    EXPECT_EQ(handleBytes(c.bytes, c.least - 1), -1) << c.name;
    EXPECT_EQ(logged(line), 1u) << c.name;
    EXPECT_TRUE(recorder_.calls.empty() && notices_.shown.empty() && dialogBodies_.empty())
        << c.name;
    EXPECT_EQ(user->_nPlayerSwitch, 0u) << c.name;
    EXPECT_EQ(user->_nExtValue, 0u) << c.name;
    // The mode is never put back inside the loop, so GMA2C_PLAYER_SELECT, whose accepted message
    // sets it to 1, has to stay the last row.
    EXPECT_EQ(connection_.mode, 0) << c.name;
    // Not compared with 0, because the switch message answers 1.
    EXPECT_GE(handleBytes(c.bytes, c.least), 0) << c.name;
    // The accepted message must leave a trace in at least one place, such as mode 1 or extended
    // value 2; otherwise the silence after the cut message would prove nothing.
    EXPECT_FALSE(recorder_.calls.empty() && notices_.shown.empty() && dialogBodies_.empty() &&
                 connection_.mode == 0 && user->_nExtValue == 0)
        << c.name;
  }
}

}  // namespace
}  // namespace cvgame::world::test
