// The user's challenges on the headless game object: each refusal in its
// order with its hint, the scripts' say, the duel request and the
// challenge in reach, the walk to a far target for the kinds that walk,
// and the request to watch a battle.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/game/messages/duel_messages.h"
#include "duel_fixture.h"

namespace cvgame::world::test::duels {
namespace {

namespace msgs = cvgame::msg;
using orvix::math::Vector3f;

class DuelRequestTest : public DuelGameTest {
 protected:
  // Puts what the duel checks read back to values that let a duel pass, so each row breaks only
  // what it arranges afterwards. It leaves _nPendingAction, _bBattling and replaced script
  // functions alone, so tests that touch those set them themselves.
  void reset() {
    me_->_eState = 2;
    me_->_mpidVehicle = bxMPID{};
    me_->_mpidDuelTarget = bxMPID{};
    me_->_nPlayerSwitch = kTakesDuels;
    me_->_nDuelRequestKind = 0;
    ann_->_eState = 2;
    ann_->_mpidVehicle = bxMPID{};
    ann_->_nPlayerSwitch = kTakesDuels;
    ann_->_vPosition = Vector3f(5, 0, 0);
    run("CAN_PK, SIEGE_ALLOWS, BATTLE = true, true, 20; calls = {}");
    notices_.shown.clear();
    connection_.requests.clear();
    recorder_.calls.clear();
  }
};

// Rows that break two conditions at once fix the order: a busy target comes before the user's
// vehicle, a partner in view before the user not being idle, and the user's own switch before the
// target's. A battle value of 9 is refused with 10 as the needed amount, while the usual 20
// passes.
TEST_F(DuelRequestTest, ADuelIsRefusedAtEachCheckInOrderWithItsHint) {
  CClientCharBase* cart = vehicle("cart", 30);
  struct Case {
    const char* name;
    // Runs after reset(), which would otherwise undo the arrangement.
    std::function<void()> arrange;
    std::vector<std::string> hints;
  } cases[] = {
      // A busy target comes first, before the user's own vehicle.
      {"a busy target",
       [&] {
         ann_->_eState = 1;
         me_->_mpidVehicle = cart->MPID;
       },
       {"hint TARGET_BUSY_NOW"}},
      {"the user rides",
       [&] { me_->_mpidVehicle = cart->MPID; },
       {"hint VEHICLE_ERROR_USER_CANNOT_DUEL"}},
      {"the target rides",
       [&] { ann_->_mpidVehicle = cart->MPID; },
       {"hint VEHICLE_ERROR_CANNOT_DUEL_PLAYER"}},
      {"a partner in view",
       [&] {
         me_->_mpidDuelTarget = bob_->MPID;
         me_->_eState = 5;
       },
       {"hint USER_DUEL"}},
      {"the user not idle", [&] { me_->_eState = 5; }, {"hint USER_NOT_IDLE"}},
      {"the target not idle", [&] { ann_->_eState = 5; }, {"hint TARGET_NOT_IDLE"}},
      {"the user's switch",
       [&] {
         me_->_nPlayerSwitch = 0;
         ann_->_nPlayerSwitch = 0;
       },
       {"hint SWITCH_DUEL_OFF_SELF"}},
      {"the target's switch", [&] { ann_->_nPlayerSwitch = 0; }, {"hint SWITCH_DUEL_OFF_TARGET"}},
      {"too little honour", [&] { run("BATTLE = 9"); }, {"hintM DUEL_HONOR_NOT_ENOUGH|10"}},
      {"the scripts say no", [&] { run("CAN_PK = false"); }, {}},
      {"the siege war says no",
       [&] { run("SIEGE_ALLOWS = false"); },
       {"hint SIEGE_WAR_RUN_FOR_DUEL"}},
  };
  // Both duel kinds go through the whole list, and after a refusal the remembered kind must still
  // be 0.
  for (int32_t kind : {4, 8})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
      reset();
      c.arrange();
      EXPECT_FALSE(game_->PKRequest(ann_, kind));
      EXPECT_EQ(hints(), c.hints);
      EXPECT_TRUE(connection_.requests.empty());
      EXPECT_EQ(me_->_nDuelRequestKind, 0);
    }
  // A partner no longer in view does not count.
  reset();
  // The id belongs to nobody in the game, so the same check that refused with bob as partner now
  // lets the duel go on.
  me_->_mpidDuelTarget = bxMPID{99, 1};
  EXPECT_TRUE(game_->PKRequest(ann_, 4));
  // No target and the user itself: nothing at all.
  reset();
  EXPECT_FALSE(game_->PKRequest(nullptr, 4));
  EXPECT_FALSE(game_->PKRequest(me_, 4));
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_TRUE(connection_.requests.empty());
}

TEST_F(DuelRequestTest, AChallengeOfKindsTwoAndNineSkipsTheDuelChecksAndGoesOutAsAChallenge) {
  for (int32_t kind : {2, 9}) {
    SCOPED_TRACE(kind);
    reset();
    // Switch and battle value are both at 0, which would stop kinds 4 and 8. Kinds 2 and 9 still
    // ask canPk, but not the siege war's check.
    me_->_nPlayerSwitch = 0;
    run("BATTLE = 0");
    EXPECT_TRUE(game_->PKRequest(ann_, kind));
    EXPECT_EQ(requests(), std::vector<msgs::Bytes>{bytesOf(msgs::DuelChallenge{
                              .target = wire(ann_->MPID), .kind = static_cast<uint32_t>(kind)})});
    EXPECT_EQ(noted("port:"), std::vector<std::string>{"port:setAutoMoveState 0,0,1"});
    EXPECT_EQ(scriptsNoted("canPk"), std::vector<std::string>{"canPk,ann," + std::to_string(kind)});
    EXPECT_TRUE(scriptsNoted("checkCanPK").empty());
    EXPECT_TRUE(hints().empty());
  }
}

// Nothing but the duel request goes out at this point. The kind is kept on the user, because the
// challenge itself is sent later, when the battle value arrives, and takes its kind from there.
// That is also why the automatic movement is not touched yet.
TEST_F(DuelRequestTest, ADuelInReachSendsTheRequestByDatabaseIdAndRemembersItsKind) {
  for (int32_t kind : {4, 8}) {
    SCOPED_TRACE(kind);
    reset();
    EXPECT_TRUE(game_->PKRequest(ann_, kind));
    EXPECT_EQ(requests(), std::vector<msgs::Bytes>{bytesOf(msgs::DuelRequest{.targetDbid = 70})});
    EXPECT_EQ(me_->_nDuelRequestKind, kind);
    EXPECT_EQ(scriptsNoted("checkCanPK"), std::vector<std::string>{"checkCanPK,me,ann"});
    EXPECT_TRUE(noted("port:").empty());
  }
  // A failing script lets the duel go on.
  reset();
  // The replacement raises an error in place of an answer. The game logs it and carries on as if
  // the scripts had agreed, so the request is still sent.
  run("CallBack.canPk = function() error('no') end");
  EXPECT_TRUE(game_->PKRequest(ann_, 4));
  EXPECT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(loggedStartingWith("[LUA]error occurred when call CGame::PKRequest"), 1u);
}

// PKRequest answers false even when it starts a walk, since no challenge has gone out. The walk
// leaves a code for what to do on arrival, such as 19 for kind 4 and 24 for kind 9, together with
// the target's id.
TEST_F(DuelRequestTest, AFarTargetIsWalkedToForTheKindsThatWalkAndKindTwoDoesNothing) {
  struct Case {
    int32_t kind;
    int32_t arrival;  // 0: no walk
  } cases[] = {{2, 0}, {4, 19}, {8, 23}, {9, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    reset();
    // reset() does not clear this, so the code left by one row would still be there in the next.
    me_->_nPendingAction = 0;
    ann_->_vPosition = Vector3f(10.5f, 0, 0);
    EXPECT_FALSE(game_->PKRequest(ann_, c.kind));
    EXPECT_TRUE(connection_.requests.empty());
    EXPECT_TRUE(hints().empty());
    EXPECT_TRUE(noted("port:").empty());
    EXPECT_EQ(noted("walk ").size(), c.arrival != 0 ? 1u : 0u);
    EXPECT_EQ(me_->_nPendingAction, c.arrival);
    if (c.arrival != 0) {
      EXPECT_EQ(me_->_mpidPendingTarget, ann_->MPID);
    }
  }
  // A user that may not walk stays, quietly.
  reset();
  me_->_nPendingAction = 0;
  ann_->_vPosition = Vector3f(12, 0, 0);
  // With no transition left for the idle state, walking is forbidden. The table has to be loaded
  // again before the change counts.
  run("STATE.EntityFSM[2] = {}");
  zephrin::EntityFSM::getInstance().loadStateFSM();
  EXPECT_FALSE(game_->PKRequest(ann_, 4));
  EXPECT_TRUE(noted("walk ").empty());
  EXPECT_EQ(me_->_nPendingAction, 0);
}

// Unlike PKRequest, this call answers true when it only starts the walk. The arrival code 21 then
// stands for the request to watch.
TEST_F(DuelRequestTest, ABattleIsWatchedFromReachWalkedToFromAfarAndRefusedInBattle) {
  reset();
  EXPECT_TRUE(game_->requestBattleAudience(ann_));
  EXPECT_EQ(requests(),
            std::vector<msgs::Bytes>{bytesOf(msgs::BattleAudience{.target = wire(ann_->MPID)})});
  EXPECT_EQ(noted("port:"), std::vector<std::string>{"port:setAutoMoveState 0,0,1"});
  // Far: the walk remembers the audience.
  reset();
  me_->_nPendingAction = 0;
  ann_->_vPosition = Vector3f(20, 0, 0);
  EXPECT_TRUE(game_->requestBattleAudience(ann_));
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_EQ(me_->_nPendingAction, 21);
  // A target in battle, and a user that is not idle.
  reset();
  // A target in battle is refused without a hint, whereas a user who is not idle gets one. The
  // flag is cleared before the second check so that only the user's state can cause that refusal.
  ann_->_bBattling = 1;
  EXPECT_FALSE(game_->requestBattleAudience(ann_));
  EXPECT_TRUE(hints().empty());
  ann_->_bBattling = 0;
  me_->_eState = 5;
  EXPECT_FALSE(game_->requestBattleAudience(ann_));
  EXPECT_EQ(hints(), std::vector<std::string>{"hint PLAYER_NOT_IDLE"});
  EXPECT_TRUE(connection_.requests.empty());
}

// While the Lua tables do not exist, both calls must pass quietly. Once the functions are defined,
// the same calls run them in order.
TEST_F(DuelRequestTest, TheKeyboardsScriptCallsRunOnlyWhenTheScriptsDefineThem) {
  game_->showFalseBattlefieldDlg();
  game_->changeMountState();
  EXPECT_TRUE(scriptCalls().empty());
  run(R"(
    Battlefield = {showFalseBattlefieldDlg = function() noteCall("falseBattlefield") end}
    HORSE = {changeMountState = function() noteCall("mount") end}
  )");
  game_->showFalseBattlefieldDlg();
  game_->changeMountState();
  EXPECT_EQ(scriptCalls(), (std::vector<std::string>{"falseBattlefield", "mount"}));
  // Removes the globals again so that they do not outlast this test in the Lua state.
  run("Battlefield, HORSE = nil, nil");
}

}  // namespace
}  // namespace cvgame::world::test::duels
