// The error notice on the headless game object: every code with a key
// shows its hint unless it has an action of its own; the codes with
// actions as one table; the user's, the mouse operation's and the scripts'
// parts; codes without keys show nothing.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <set>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "label_kind_points.h"
#include "player_notice_fixture.h"

namespace cvgame::world::test {
namespace {

namespace msg = cvgame::msg;

// Sends single error notices to the game and compares three records: the hints in notices_, the
// window and effect calls in recorder_, and the lines the Lua scripts leave in "calls". A test
// that sends several notices clears the records between them, as they only grow.
class PlayerErrorTest : public PlayerNoticeTest {
 protected:
  void SetUp() override {
    PlayerNoticeTest::SetUp();
    // The two _FLAG texts are read as numbers for the countdown: "3" arrives as 3, while "x" is no
    // number and arrives as 0.
    notices_.texts = {{"LEAVE_IMPL_WAITTIME", "leave in %d"},
                      {"LEAVE_IMPL_WAITTIME_FLAG", "3"},
                      {"LEAVE_BATTLEFIELD_WAITTIME", "field in %d"},
                      {"LEAVE_BATTLEFIELD_WAITTIME_FLAG", "x"}};
    // Only item 88 has a type. The silent codes write a count after it, while item 77, which has
    // none, is written without one.
    notices_.itemTypes = {{88, 0x1000}};
    // Entry 600 has a name and 601 has not, so code 143 can be tried with both.
    notices_.mallEntries = {{600, "Big Pack"}};
    user_ = addUser(1);
    // Ann is found under the pair 7 and 1, the two values that the player codes 117 and 125 carry.
    ann_ = addPlayer("ann", 7);
    ASSERT_EQ(luaL_dostring(lua_,
                            "calls = {}\n"
                            "Common = {onA2CStopCountDown = function(a) calls[#calls+1] = "
                            "'stop ' .. a end, onA2CStartCountDown = function(a, b) "
                            "calls[#calls+1] = 'start ' .. a .. ' ' .. b end}"),
              0);
    // Adding the characters may have left calls behind; the tests compare the whole list.
    recorder_.calls.clear();
  }
  void TearDown() override {
    // Both globals go, so that a later test on the same Lua state finds neither.
    luaL_dostring(lua_, "Common = nil calls = nil");
    PlayerNoticeTest::TearDown();
  }
  // The user's magic effects, noted as "effect me <kind>".
  LabelKindPoints kinds_{&recorder_};
  // Gives back the handler's result, which is 0 also for a code that shows nothing.
  int error(uint32_t code, uint32_t v1 = 0, uint32_t v2 = 0) {
    return handle(msg::PlayerErrorNotice{.code = code, .value1 = v1, .value2 = v2});
  }
  // The lines are joined with ";", so two calls read "stop 6;start 8 9" and none gives an empty
  // string.
  std::string scriptCalls() { return evaluate("return table.concat(calls, ';')"); }

  NotedUser* user_ = nullptr;
  NotedPlayer* ann_ = nullptr;
};

// The codes the plain hint test leaves out. A code that gains an action belongs in here and then
// needs a case in the table below, or a place in that test's list of codes tried elsewhere;
// otherwise the table test fails.
const std::set<uint32_t>& specialCodes() {
  static const std::set<uint32_t> codes = {
      4,   15,  95,  96,  105, 117, 118, 125, 142, 143, 147, 152, 153, 165, 166, 180, 188,
      190, 191, 192, 193, 195, 196, 197, 198, 199, 200, 203, 204, 208, 209, 231, 232, 233,
      235, 236, 239, 253, 255, 256, 257, 269, 270, 271, 274, 275, 276, 277, 278, 279, 292};
  return codes;
}

// The codes without actions of their own: the key's hint, and nothing for
// a code without a key.
TEST_F(PlayerErrorTest, EveryOtherCodeShowsItsKeysHint) {
  size_t keyed = 0;
  for (uint32_t code = 0; code < 310; ++code) {
    const char* key = CGame::playerErrorKey(code);
    // Counted before the special codes are skipped, so the total covers them too.
    keyed += key != nullptr ? 1 : 0;
    if (specialCodes().count(code) != 0) continue;
    // Cleared for each code, so an unexpected hint is reported under the code that caused it.
    notices_.shown.clear();
    EXPECT_EQ(error(code, 1, 2), 0) << code;
    const std::vector<std::string> expected =
        key != nullptr ? std::vector<std::string>{std::string("hint ") + key}
                       : std::vector<std::string>{};
    EXPECT_EQ(notices_.shown, expected) << code;
  }
  // Of the codes 0 to 309, 297 have a key. Adding or removing one changes this number.
  EXPECT_EQ(keyed, 297u);
  // The keys are compared as exact text, odd spelling included, since the same text is what the
  // hint shows. The picks lie across the range, so a table shifted by one entry is noticed.
  for (const auto& [code, key] :
       std::vector<std::pair<uint32_t, std::string>>{{0, "NOERROR"},
                                                     {13, "ERROR_LOGIN2ND"},
                                                     {36, "ERROR_KICKED"},
                                                     {107, "WEDDING_TIME_AlREADY_APPLY"},
                                                     {169, "MOVESPEED_CHECK_ERROR"},
                                                     {171, "SUMMON_SUCCEED"},
                                                     {173, "FRIEND_TARGET_SWITCHOFF"},
                                                     {301, "SUSPICIOUS_PLAYER_POSITION"}})
    EXPECT_EQ(CGame::playerErrorKey(code), key) << code;
  // Gaps inside the range, the codes after its last key, and 65536, which would find the key of
  // code 0 if the lookup kept only 16 bits.
  for (uint32_t code : {32u, 35u, 172u, 302u, 303u, 65536u})
    EXPECT_EQ(CGame::playerErrorKey(code), nullptr) << code;
  // Plain codes touch no window, user or effect; this holds for the whole loop, as the recorder
  // was not cleared in it.
  EXPECT_TRUE(recorder_.calls.empty());
}

TEST_F(PlayerErrorTest, TheCodesWithActionsOfTheirOwn) {
  // With the mall shown, closing it also switches its cart button, so the mall rows expect two
  // calls each.
  mallShown = 1;
  // The three calls of the move-again notice, in the order they must come; codes 180 and 236 share
  // them.
  const std::vector<std::string> kMoveAgain = {"CClientCharUser:changeStateByAction 16",
                                               "CClientCharUser:setMoveLock 0", "DlgWait:isShow 0"};
  // Each row gives a code, its two values, the hints shown and the calls made. Code 95 takes its
  // count from the low 16 bits and writes it only above 1: 65537 is 1 and shows none, 0x20002
  // shows 2. Code 196 adds 1 in more than 32 bits, so 0xffffffff becomes 4294967296. Code 278
  // limits the same value to 2147483647. Codes 117 and 125 show nothing when no player has the
  // given pair. Codes 271, 274 and 292 show nothing when the second value is 1.
  const struct {
    uint32_t code, v1, v2;
    std::vector<std::string> shown;
    std::vector<std::string> calls;
  } cases[] = {
      {4, 1, 2, {}, {}},
      {95, 77, 1, {"hintM STRING_ERROR_ITEM_FULL|item77"}, {}},
      {95, 77, 3, {"hintM STRING_ERROR_ITEM_FULL|item77\u00d73"}, {}},
      {95, 77, 65537, {"hintM STRING_ERROR_ITEM_FULL|item77"}, {}},
      {95, 77, 0x20002, {"hintM STRING_ERROR_ITEM_FULL|item77\u00d72"}, {}},
      {96, 0, 0, {"hint STRING_ERROR_PET_FULL"}, {}},
      {105, 5, 9, {"hintM PLAYERCOUNT|5|9"}, {}},
      {117, 7, 1, {"hintM DUEL_LAMSTER|ann"}, {}},
      {117, 8, 1, {}, {}},
      {125, 7, 1, {"hintM PK_START|ann|ann"}, {}},
      {125, 7, 2, {}, {}},
      {118, 0, 0, {"hint CAN_NOT_PK"}, {}},
      {142, 0, 0, {"hint MALL_CLOSED"}, {"CItemMall:isShow 0", "CItemMall:enableCartBuy 0"}},
      {147, 0, 0, {"hint UNKONWN_MALL_ITEM"}, {"CItemMall:isShow 0", "CItemMall:enableCartBuy 0"}},
      {190,
       0,
       0,
       {"hint REQUESTPLAYERINFO_TIME"},
       {"CItemMall:isShow 0", "CItemMall:enableCartBuy 0"}},
      {143,
       600,
       0,
       {"hintM MALL_AMOUNT_NOT_ENOUGH|Big Pack"},
       {"CItemMall:isShow 0", "CItemMall:enableCartBuy 0"}},
      {143,
       601,
       0,
       {"hint MALL_TRADE_FAILED_FOR_NUM"},
       {"CItemMall:isShow 0", "CItemMall:enableCartBuy 0"}},
      {165, 0, 0, {"hint MAIL_CLOSED"}, {}},
      {166, 3, 4, {"hintM MALL_SHOPPING_OK|3|4"}, {}},
      {188, 250, 0, {"hint INCREASE_POINT_SUCCEED"}, {"CItemMall:addPoints 250"}},
      {279, 25, 0, {"hint INCREASE_BONUS_SUCCEED"}, {"CItemMall:addBonus 25"}},
      {196, 9, 0, {"hintM PK_LEVEL_LIMIT|10"}, {}},
      {196, 0xffffffff, 0, {"hintM PK_LEVEL_LIMIT|4294967296"}, {}},
      {200, 1, 2, {"hintM PK_REDUCE_REPUTATION|1|2"}, {}},
      {208, 1, 2, {"hintM PK_UP_LEVEL_BEYOND_LIMIT|1|2"}, {}},
      {209, 1, 2, {"hintM PK_DOWN_LEVEL_BEYOND_LIMIT|1|2"}, {}},
      {233, 1, 2, {"hintM CAN_NOT_PK_TARGET|1|2"}, {}},
      {235, 1234, 0, {"hintM STALLBUY_SELFFULL_GOLD|money1234"}, {}},
      {239, 77, 0, {"hintM CANNOTGETUNIQUEITEM|item77"}, {}},
      {253, 0, 0, {"hint SUCCESS_PET_DOMESTICATE"}, {"effect me 203"}},
      {255, 0, 0, {}, {}},
      {256, 0, 0, {"hint STRING_ERROR_CANT_ADD_PET_EXP"}, {}},
      {257, 50, 0, {"hintM NO_MONEY_SPEAK_IN_WORLD|token50"}, {}},
      {269, 1, 2, {"hintM ITEM_ADD_INV_ROOM|1|2"}, {}},
      {270, 1, 2, {"hintM BACK_ADD_INV_ROOM|1|2"}, {}},
      {271, 1, 0, {"hint STRING_IMPL_ERROR_MAP"}, {}},
      {271, 2, 0, {"hint STRING_IMPL_ERROR_LV"}, {}},
      {271, 3, 0, {"hint MAPIMPL_NOT_FOUNDRECORD"}, {}},
      {271, 4, 0, {"hint MAPIMPL_TELEPORT_FAILED"}, {}},
      {271, 5, 0, {}, {}},
      {271, 1, 1, {}, {}},
      {274, 6, 0, {"hint TASK_ESCORT_RETURN"}, {}},
      {274, 6, 1, {}, {}},
      {275, 6, 7, {}, {}},
      {276, 30, 0, {"countdown leave in %d|30|3"}, {}},
      {277, 0, 0, {"countdown stop"}, {}},
      {278, 0xffffffff, 0, {"countdown field in %d|2147483647|0"}, {}},
      {292, 0, 0, {"hint TM_NOFRIENDS_TELEPORT"}, {}},
      {292, 1, 0, {"hint CM_NOFRIENDS_TELEPORT"}, {}},
      {292, 2, 0, {"hint CM_NOFRIENDSCALL"}, {}},
      {292, 3, 0, {"hint TM_NOFRIENDSCALL"}, {}},
      {292, 4, 0, {}, {}},
      {292, 0, 1, {}, {}},
      // Both hand the move-again notice to the game's dispatch, whose body
      // releases the user's move.
      {180, 0, 0, {"hint PROCESS_NOT_ENOUGH_MP"}, kMoveAgain},
      {236, 0, 0, {"hint PROCESS_NOT_ENOUGH_THEW"}, kMoveAgain},
      {302, 1, 2, {}, {}},
  };
  std::set<uint32_t> covered;
  // The rows run on one game, one after another, so both records are emptied before each notice;
  // the values in the failure text tell rows of the same code apart.
  for (const auto& c : cases) {
    notices_.shown.clear();
    recorder_.calls.clear();
    EXPECT_EQ(error(c.code, c.v1, c.v2), 0) << c.code << " " << c.v1 << " " << c.v2;
    EXPECT_EQ(notices_.shown, c.shown) << c.code << " " << c.v1 << " " << c.v2;
    EXPECT_EQ(recorder_.calls, c.calls) << c.code << " " << c.v1 << " " << c.v2;
    covered.insert(c.code);
  }
  // 15 and the silent codes have tests of their own below.
  const std::set<uint32_t> elsewhere = {15,  152, 153, 191, 192, 193, 195,
                                        197, 198, 199, 203, 204, 231, 232};
  // Keeps the set and the rows in step: a special code with neither a row nor a place in the list
  // above fails here by number.
  for (uint32_t code : specialCodes())
    if (covered.count(code) == 0 && elsewhere.count(code) == 0)
      ADD_FAILURE() << "no case for the code " << code;
}

// The silent codes write their composed text to the log and show nothing.
TEST_F(PlayerErrorTest, SilentCodesGoToTheLogOnly) {
  // The item rows differ in the item's type: 77 with a count of 5 is written bare, 88 with the
  // same count gets it appended.
  const struct {
    uint32_t code, v1, v2;
    std::string line;
  } cases[] = {
      {152, 0, 0, "<BATTLEDEAD_PUNISH>"},
      {191, 77, 5, "<PK_SUCCEED_GET>item77"},
      {191, 88, 5, "<PK_SUCCEED_GET>item88\u00d75"},
      {192, 88, 2, "<PK_FAILED_LOSE>item88\u00d72"},
      {232, 0, 0, "<BATTLEDEAD_PUNISH_DOUBLE_FAITH_CAN_NOT_CHANGE>"},
  };
  // First every silent code is sent for its missing hint alone; the exact log text is checked
  // below for a few of them.
  for (uint32_t code :
       {152u, 153u, 191u, 192u, 193u, 195u, 197u, 198u, 199u, 203u, 204u, 231u, 232u}) {
    notices_.shown.clear();
    EXPECT_EQ(error(code, 77, 1), 0);
    EXPECT_TRUE(notices_.shown.empty()) << code;
  }
  for (const auto& c : cases) {
    // Without this the lines of the first loop would be counted too, and code 152 would be found
    // twice.
    log_.clear();
    EXPECT_EQ(error(c.code, c.v1, c.v2), 0);
    // Exactly one line: a code logged twice fails as well as one not logged.
    EXPECT_EQ(
        logged("[CGame::OnA2CPlayerError] code " + std::to_string(c.code) + ": " + c.line + "\r\n"),
        1u)
        << c.code;
  }
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_TRUE(recorder_.calls.empty());
}

// 15, 253 and 255 act on the user, and do nothing without one.
TEST_F(PlayerErrorTest, TheUsersCodesNeedAUser) {
  // Values other than those expected afterwards, so that the checks below prove a change: state 4
  // has to become 2, and the pending action 1 has to become 0.
  user_->setState(4);
  game_->m_nPendingAction = 1;
  user_->_mpidContactNPC = bxMPID{40, 2};
  user_->_nContactNPCDBID = 9;
  EXPECT_EQ(error(15), 0);
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint ERROR_SELCHAR_ONLINE"});
  EXPECT_EQ(user_->_eState, 2);
  EXPECT_EQ(game_->m_nPendingAction, 0u);
  // The contact set above is still there after code 15; this code is the one that clears it.
  EXPECT_EQ(error(255), 0);
  EXPECT_EQ(user_->_mpidContactNPC, bxMPID{});
  EXPECT_EQ(user_->_nContactNPCDBID, 0u);

  // From here on the game has no user, and user_ is not used again.
  game_->clearWorld(false);
  notices_.shown.clear();
  recorder_.calls.clear();
  // Code 165 needs no user and goes along to show that notices still arrive. Code 15, which showed
  // its hint above, now shows nothing at all.
  for (uint32_t code : {15u, 253u, 255u, 165u}) EXPECT_EQ(error(code), 0);
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint MAIL_CLOSED"});
  EXPECT_TRUE(recorder_.calls.empty());
}

// 118 ends a running mouse operation before its hint: the operation's
// cursor gives way to the arrow.
TEST_F(PlayerErrorTest, CanNotPkEndsARunningMouseOperation) {
  // The fields are set directly rather than through SetMouseOperation, so no cursor or effect call
  // comes from the preparation.
  game_->m_nMouseOperation = 11;
  game_->m_bMouseOperationPending = 1;
  // Effect 5 with track 6: both must be deleted, the track first, and their ids go back to -1,
  // which stands for none.
  game_->m_regionEffects = {"region_select", 5, 2.0, 6};
  cursors_.clear();
  EXPECT_EQ(error(118), 0);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->m_bMouseOperationPending, 0);
  EXPECT_EQ(recorder_.calls,
            (std::vector<std::string>{"deleteEffect 6 0.000000", "deleteEffect 5 0.000000"}));
  EXPECT_EQ(game_->m_regionEffects.effectId, -1);
  EXPECT_EQ(game_->m_regionEffects.trackId, -1);
  EXPECT_EQ(game_->m_regionEffects.name, "");
  // One cursor change only, back to the arrow; the 11 set by hand showed none.
  EXPECT_EQ(cursors_, std::vector<int32_t>{1});
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint CAN_NOT_PK"});
}

// Switching the mouse operation: nothing for the current one, not even
// the cursor; with the interface flag a new operation is pending and 0
// clears it; every change shows the operation's cursor.
TEST_F(PlayerErrorTest, TheMouseOperationSwitchesAndResetsItsCursor) {
  cursors_.clear();
  // Without the interface flag the operation changes but is not pending.
  game_->SetMouseOperation(29, false);
  EXPECT_EQ(game_->getMouseOperation(), 29);
  EXPECT_EQ(game_->m_bMouseOperationPending, 0);
  // The same operation again, now with the flag: the call returns early, so the cursor list still
  // has the single 42.
  game_->SetMouseOperation(29, true);
  EXPECT_EQ(cursors_, std::vector<int32_t>{42});
  game_->SetMouseOperation(12, true);
  EXPECT_EQ(game_->m_bMouseOperationPending, 1);
  recorder_.calls.clear();
  // With -1 as its track there is only one effect to delete, against two in the test above.
  game_->m_regionEffects = {"forbid_select", 4, 1.0, -1};
  game_->SetMouseOperation(0, true);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  EXPECT_EQ(game_->m_bMouseOperationPending, 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"deleteEffect 4 0.000000"});
  // Three real changes give three cursors, for the operations 29, 12 and 0; the repeated 29 adds
  // none.
  EXPECT_EQ(cursors_, (std::vector<int32_t>{42, 15, 1}));
}

// The mall's cart button comes back only while the mall is shown.
TEST_F(PlayerErrorTest, TheCartButtonComesBackOnlyInAShownMall) {
  // The same code as in the table, but with the mall hidden: the call that hides it still comes,
  // the one for the cart button does not.
  mallShown = 0;
  EXPECT_EQ(error(142), 0);
  EXPECT_EQ(recorder_.calls, std::vector<std::string>{"CItemMall:isShow 0"});
}

// The count-down scripts: called when there, skipped without a line when
// missing, and a raising one logged while the hint still shows.
TEST_F(PlayerErrorTest, TheCountDownScriptsGoodMissingAndRaising) {
  EXPECT_EQ(error(274, 6, 0), 0);
  EXPECT_EQ(error(275, 8, 9), 0);
  // The stop script gets the first value alone, the start script both.
  EXPECT_EQ(scriptCalls(), "stop 6;start 8 9");

  ASSERT_EQ(luaL_dostring(lua_, "Common = nil"), 0);
  log_.clear();
  notices_.shown.clear();
  // Of the two codes only 274 has a hint, and it does not depend on the script being there.
  EXPECT_EQ(error(274, 6, 0), 0);
  EXPECT_EQ(error(275, 8, 9), 0);
  EXPECT_TRUE(log_.messages().empty());
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint TASK_ESCORT_RETURN"});

  // The functions now exist but raise, which must not reach the handler's result: both notices
  // still give 0.
  ASSERT_EQ(luaL_dostring(lua_,
                          "Common = {onA2CStopCountDown = function() error('stop broke') "
                          "end, onA2CStartCountDown = function() error('start broke') end}"),
            0);
  notices_.shown.clear();
  EXPECT_EQ(error(274, 6, 0), 0);
  EXPECT_EQ(error(275, 8, 9), 0);
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint TASK_ESCORT_RETURN"});
  // The start of the line is shared by both function names, and "broke" by both error texts, so
  // one check finds either failure. Two are expected, one for each notice.
  size_t failures = 0;
  for (const std::string& line : log_.messages())
    failures += line.find("[LUA]error occurred when call Common.onA2C") == 0 &&
                        line.find("broke") != std::string::npos
                    ? 1
                    : 0;
  EXPECT_EQ(failures, 2u);
}

}  // namespace
}  // namespace cvgame::world::test
