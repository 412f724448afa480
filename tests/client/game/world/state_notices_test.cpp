// The game object's state notices: the text message's lengths, each
// notice at its length and one byte off, the mail sign, the instance
// question and its answers, the home point, an NPC's activity tools, the
// summons boxes with their own answers, the NPC service dialogs closing
// by role and the connection's loss.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "state_notice_fixture.h"

namespace cvgame::world::test {
namespace {

using orvix::engine::CMsgBox;
using Lines = std::vector<std::string>;

// The text message: below 140 characters whole with its NUL, 140 and more
// cut to 139 and the NUL; an empty or null text sends nothing.
TEST_F(StateNoticeTest, ATextMessageGoesWithItsNulAndIsCutAt139Characters) {
  struct Case {
    size_t characters;
    size_t count;  // the request's n; 0: nothing sent
  };
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{139, 140}, Case{140, 140}, Case{300, 140}}) {
    SCOPED_TRACE(c.characters);
    connection_.requests.clear();
    const std::string text(c.characters, 'a');
    game_->requestSendSms(0x01020304, text.c_str());
    if (c.count == 0) {
      EXPECT_TRUE(connection_.requests.empty());
      continue;
    }
    ASSERT_EQ(connection_.requests.size(), 1u);
    const msg::Bytes& sent = connection_.requests[0].bytes;
    ASSERT_EQ(sent.size(), c.count + 7);
    EXPECT_EQ(sent[0] | sent[1] << 8, 792);
    EXPECT_EQ((msg::Bytes{sent.begin() + 2, sent.begin() + 6}), (msg::Bytes{4, 3, 2, 1}));
    EXPECT_EQ(sent[6], c.count);
    EXPECT_EQ(std::string(sent.begin() + 7, sent.end() - 1), std::string(c.count - 1, 'a'));
    EXPECT_EQ(sent.back(), 0);
  }
  game_->requestSendSms(1, nullptr);
  EXPECT_TRUE(connection_.requests.size() <= 1u);
}

// Each notice at its length, one byte short and one byte long: what it
// refuses answers -1 with its line and shows nothing.
TEST_F(StateNoticeTest, EachNoticeIsTakenAtItsLengthAndRefusedOneByteOff) {
  addUser();
  client::characters::CClientCharNPC* npc = addNpc(40);
  msg::NewMailSign mail;
  mail.count = 2;
  msg::SetHome home;
  home.slot = 3;
  home.mapId = 2;
  msg::ActivityTools tools;
  tools.npc = {{40, 2}};
  tools.value = 9;
  struct Case {
    const char* name;
    msg::Bytes bytes;
    int shorter, atLength, longer;
    const char* refusal;  // the log line of a refused length
  };
  const Case cases[] = {
      {"699", encoded(mail), -1, 0, 0, "[CGame::onA2CMailNewMailSign] bad length 8\r\n"},
      {"777", encoded(msg::SmsSetupNotice{}), -1, 0, -1,
       "[CGame::onA2CSmsSetup]:length of GMA2C_Player_SMS_Setup is wrong\r\n"},
      {"1309", encoded(msg::ResetMapImpl{7}), -1, 0, -1,
       "[CGame::onM2CResetMapImpl] Msg Size Error!\r\n"},
      {"1310", encoded(msg::EnterImplHaveRecord{0}), -1, 0, -1,
       "[CGame::onPlayerEnterImplHaveRecord] Msg Size Error!\r\n"},
      {"1312", encoded(msg::ImplRecordSaved{7}), -1, 0, -1,
       "[CGame::onPlayerImplRecordSaved] Msg Size Error!\r\n"},
      {"1176", encoded(home), -1, 0, 0, "[CGame::onA2CSetHome] bad length 18\r\n"},
      {"1190", encoded(tools), -1, 0, 0, "[CGame::onA2CActivityTools] bad length 13\r\n"},
      {"819", encoded(summons("Ann", 1, 1.0f)), -1, 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t length = c.bytes.size();
    notices_.shown.clear();
    recorder_.calls.clear();
    log_.clear();
    npc->_nActivityTool = 0;
    EXPECT_EQ(receiveAt(c.bytes, length - 1), c.shorter);
    EXPECT_TRUE(notices_.shown.empty());
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(npc->_nActivityTool, 0u);
    if (c.refusal != nullptr) EXPECT_EQ(logged(c.refusal), 1u);
    EXPECT_EQ(receiveAt(c.bytes, length), c.atLength);
    EXPECT_EQ(receiveAt(c.bytes, length + 1), c.longer);
    while (!boxes().empty()) boxes().front()->onCancel();
    if (std::string(c.name) == "1190") EXPECT_EQ(npc->_nActivityTool, 9u);
  }
}

// The new mails: the small map's mail state takes the count; the full
// flag adds the hint, even with no new mail.
TEST_F(StateNoticeTest, TheMailSignSetsTheMailStateAndAFullMailboxHints) {
  struct Case {
    int32_t count;
    uint8_t full;
    Lines hints;
  };
  for (const Case& c : {Case{0, 1, {"hint MAILBOX_IS_FULL"}}, Case{3, 0, {}}}) {
    SCOPED_TRACE(c.count);
    recorder_.calls.clear();
    notices_.shown.clear();
    msg::NewMailSign sign;
    sign.count = c.count;
    sign.full = c.full;
    ASSERT_EQ(receive(encoded(sign)), 0);
    EXPECT_EQ(recorder_.calls, Lines{"port:mailState " + std::to_string(c.count)});
    EXPECT_EQ(notices_.shown, c.hints);
  }
}

TEST_F(StateNoticeTest, TheGainMapResetAndSavedRecordNoticesHint) {
  EXPECT_EQ(receive(encoded(msg::FailedGain{})), 0);
  EXPECT_EQ(receive(encoded(msg::ResetAllMapImpls{})), 1);
  EXPECT_EQ(receive(encoded(msg::ResetMapImpl{7})), 0);
  EXPECT_EQ(receive(encoded(msg::ImplRecordSaved{1})), 0);
  EXPECT_EQ(notices_.shown,
            (Lines{"hint STRING_GAIN_FAIL", "hint RESET_ALL_MAPIMPLS_SUCCEED",
                   "hintM MAPIMPL_RESET|Crypt", "hintM PLAYER_IMPLRECORD_SAVED|Valley"}));
}

// The settings record goes to the user whole; without a user it is taken
// and kept nowhere.
TEST_F(StateNoticeTest, TheTextMessageSettingsGoToTheUser) {
  msg::SmsSetupNotice notice;
  for (size_t at = 0; at < sizeof notice.record; ++at)
    notice.record[at] = static_cast<uint8_t>(at * 7 + 1);
  EXPECT_EQ(game_->smsSetup(), nullptr);
  EXPECT_EQ(receive(encoded(notice)), 0);
  addUser();
  ASSERT_EQ(receive(encoded(notice)), 0);
  ASSERT_NE(game_->smsSetup(), nullptr);
  EXPECT_EQ(std::memcmp(game_->smsSetup(), notice.record, sizeof notice.record), 0);
}

// The instance question: its text in a two-button box; the first button
// keeps the record (1311 with 1, then the saved hint with the user's map),
// the second drops it (1311 with 0).
TEST_F(StateNoticeTest, TheInstanceQuestionKeepsOrDropsTheRecord) {
  addUser();
  ASSERT_NE(game_->userRecord(), nullptr);
  game_->userRecord()->MapID = 1;
  struct Case {
    bool keep;
    msg::Bytes sent;
    Lines hints;
  };
  for (const Case& c : {Case{true, {0x1f, 0x05, 1}, {"hintM PLAYER_IMPLRECORD_SAVED|Valley"}},
                        Case{false, {0x1f, 0x05, 0}, {}}}) {
    SCOPED_TRACE(c.keep);
    connection_.requests.clear();
    notices_.shown.clear();
    ASSERT_EQ(receive(encoded(msg::EnterImplHaveRecord{30})), 0);
    ASSERT_EQ(boxes().size(), 1u);
    CMsgBox* box = boxes().front();
    EXPECT_EQ(textOf(box), "Keep the saved instance?");
    EXPECT_TRUE(box->caption().empty());
    EXPECT_EQ(box->buttons(), 2u);
    if (c.keep)
      box->onOk();
    else
      box->onCancel();
    EXPECT_EQ(requests(), std::vector<msg::Bytes>{c.sent});
    EXPECT_EQ(notices_.shown, c.hints);
    EXPECT_TRUE(boxes().empty());
  }
}

// The home point: the slot's item takes the place, and the hint names the
// innermost region holding the point; outside every region or on a map
// without level data no hint; an empty slot or a point that is no world
// coordinate is refused.
TEST_F(StateNoticeTest, TheHomePointIsStoredOnTheItemAndNamesItsRegion) {
  struct Case {
    const char* name;
    uint16_t mapId;
    float position[3];
    bool itemThere;
    int result;
    Lines port;
    Lines hints;
  };
  const float kNan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"in the mill",
       1,
       {50, 0, 50},
       true,
       0,
       {"port:itemPlace 4 1 50,0,50"},
       {"hintM SET_HOME_SUCCESS|Mill"}},
      {"in the meadow",
       1,
       {10, 0, 10},
       true,
       0,
       {"port:itemPlace 4 1 10,0,10"},
       {"hintM SET_HOME_SUCCESS|Meadow"}},
      {"outside", 1, {500, 0, 500}, true, 0, {"port:itemPlace 4 1 500,0,500"}, {}},
      {"no level", 3, {50, 0, 50}, true, 0, {"port:itemPlace 4 3 50,0,50"}, {}},
      {"empty slot", 1, {50, 0, 50}, false, -1, {"port:itemPlace 4 1 50,0,50"}, {}},
      {"far away", 1, {2e6f, 0, 50}, true, -1, {}, {}},
      {"not a number", 1, {50, kNan, 50}, true, -1, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder_.calls.clear();
    notices_.shown.clear();
    port_.itemThere = c.itemThere;
    msg::SetHome home;
    home.slot = 4;
    home.mapId = c.mapId;
    std::copy(std::begin(c.position), std::end(c.position), home.position);
    EXPECT_EQ(receive(encoded(home)), c.result);
    EXPECT_EQ(recorder_.calls, c.port);
    EXPECT_EQ(notices_.shown, c.hints);
  }
}

// Without an inventory that answers, the slot counts as empty: -1 and the
// port's one Info line.
TEST_F(StateNoticeTest, TheHomePointWithoutAnInventoryIsRefused) {
  game_.reset();
  GameServices more = services();
  more.notices = &notices_;
  game_ = std::make_unique<CGame>(more);
  msg::SetHome home;
  home.mapId = 1;
  EXPECT_EQ(receive(encoded(home)), -1);
  EXPECT_EQ(receive(encoded(home)), -1);
  EXPECT_EQ(linesWith("CDlgItem.setItemPlace is not there yet"), 1u);
  EXPECT_TRUE(notices_.shown.empty());
}

TEST_F(StateNoticeTest, TheActivityToolsGoToAnNpcInView) {
  client::characters::CClientCharNPC* npc = addNpc(40);
  msg::ActivityTools tools;
  tools.npc = {{41, 2}};
  tools.value = 0x21;
  EXPECT_EQ(receive(encoded(tools)), -1);
  EXPECT_EQ(npc->_nActivityTool, 0u);
  tools.npc = {{40, 2}};
  EXPECT_EQ(receive(encoded(tools)), 0);
  EXPECT_EQ(npc->_nActivityTool, 0x21u);
}

// A summons asks in a two-button box in the summoner's name; the answer
// carries the summons' fields back.
TEST_F(StateNoticeTest, ASummonsIsAnsweredWithItsFieldsAndRefusedInBattle) {
  NotedUser* user = addUser();
  struct Case {
    const char* name;
    bool battling;
    bool accept;
    uint8_t answer;
    Lines hints;
  };
  const Case cases[] = {
      {"accepted", false, true, 0, {}},
      {"accepted in battle", true, true, 1, {"hint SITUATION_NO_BATTLE"}},
      {"refused", false, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection_.requests.clear();
    notices_.shown.clear();
    user->_bBattling = c.battling ? 1 : 0;
    const msg::VipSummonRequest request = summons("Ann", 0x0A0B0C0D, 1.0f);
    ASSERT_EQ(receive(encoded(request)), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(textOf(boxes().front()), "Ann summons you");
    EXPECT_EQ(boxes().front()->buttons(), 4u);
    if (c.accept)
      boxes().front()->onOk();
    else
      boxes().front()->onCancel();
    ASSERT_EQ(connection_.requests.size(), 1u);
    const msg::Bytes& sent = connection_.requests[0].bytes;
    ASSERT_EQ(sent.size(), 76u);
    EXPECT_EQ((msg::Bytes{sent.begin(), sent.begin() + 7}),
              (msg::Bytes{0x34, 0x03, c.answer, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[7])), "court");
    EXPECT_EQ(sent[28], 11);
    EXPECT_EQ(sent[48], 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[56])), "tail");
    EXPECT_EQ(sent[72], 15);
    msg::VipSummonAnswer expected;
    expected.answer = c.answer;
    expected.fields = request.fields();
    EXPECT_EQ(sent, encoded(expected));
    EXPECT_EQ(notices_.shown, c.hints);
  }
}

// Two summons open at once: each box answers with its own summons.
TEST_F(StateNoticeTest, TwoOpenSummonsAnswerEachWithItsOwnData) {
  addUser();
  const msg::VipSummonRequest first = summons("Ann", 1, 10.0f);
  const msg::VipSummonRequest second = summons("Bo", 2, 20.0f);
  ASSERT_EQ(receive(encoded(first)), 0);
  ASSERT_EQ(receive(encoded(second)), 0);
  ASSERT_EQ(boxes().size(), 2u);
  CMsgBox* older = boxes()[0];
  CMsgBox* newer = boxes()[1];
  EXPECT_EQ(textOf(older), "Ann summons you");
  older->onOk();
  newer->onCancel();
  msg::VipSummonAnswer olderAnswer, newerAnswer;
  olderAnswer.fields = first.fields();
  newerAnswer.answer = 1;
  newerAnswer.fields = second.fields();
  EXPECT_EQ(requests(), (std::vector<msg::Bytes>{encoded(olderAnswer), encoded(newerAnswer)}));
}

// The summons boxes still open go with the game object, unanswered.
TEST_F(StateNoticeTest, OpenSummonsGoWithTheGameUnanswered) {
  ASSERT_EQ(receive(encoded(summons("Ann", 1, 1.0f))), 0);
  ASSERT_EQ(receive(encoded(msg::EnterImplHaveRecord{5})), 0);
  EXPECT_EQ(boxes().size(), 2u);
  game_.reset();
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(StateNoticeTest, TheNpcServiceDialogsCloseByRoleInOrder) {
  game_->closeNpcServiceDialogs();
  EXPECT_EQ(recorder_.calls,
            (Lines{"port:hide sale", "port:hide bank", "port:hide npcShop", "port:hide quest",
                   "port:hide bank2", "port:hide sale2", "port:hide bank3", "port:hide bank4",
                   "port:hide wedding", "port:hide wedding2", "port:hide buffTimer",
                   "port:hide npcService2", "port:hide npcService3", "port:close mailInbox",
                   "port:close mailWrite", "port:manufacture closes when done"}));
}

// The game's own port: each role's dialog notes once that it is not there.
TEST_F(StateNoticeTest, WithoutTheServiceDialogsEachRoleNotesOnce) {
  game_.reset();
  game_ = std::make_unique<CGame>(services());
  game_->closeNpcServiceDialogs();
  game_->closeNpcServiceDialogs();
  EXPECT_EQ(linesWith("NpcServiceDialogs.sale.hide is not there yet"), 1u);
  EXPECT_EQ(linesWith("NpcServiceDialogs.mailWrite.close is not there yet"), 1u);
  EXPECT_EQ(linesWith("NpcServiceDialogs."), 15u);
}

// The connection lost in the world is let go and the box back to the
// login is asked for.
TEST_F(StateNoticeTest, AConnectErrorDisconnectsAndAsksForTheBoxBackToTheLogin) {
  game_->onConnectError();
  EXPECT_EQ(connection_.disconnects, 1);
  EXPECT_EQ(recorder_.calls, Lines{"view:boxBackToLogin ERROR_CONNECT"});
}

}  // namespace
}  // namespace cvgame::world::test
