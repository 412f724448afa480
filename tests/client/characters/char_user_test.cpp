// The player kind and the local player: initial values, the slots they
// replace, the guarded battle-stance request and the stance countdown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actor_fixture.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;

// A local player on a clock the test sets.
class UserOnClock : public CClientCharUser {
 public:
  UserOnClock() : CClientCharUser(0) {}
  float now = 100.0f;
  int pathRefreshes = 0;

 protected:
  // Elapsed time changes only when a test assigns now; the step passed to update does not move
  // this clock.
  float clockSeconds() override { return now; }
  void refreshPathDots() override { ++pathRefreshes; }
};

class CharUserTest : public ActorTest {};

TEST_F(CharUserTest, PlayerKindIdentity) {
  CClientCharPlayer player(0);
  CClientCharBase& base = player;
  EXPECT_EQ(base.getType(), 1);
  EXPECT_EQ(base.GetCharType(), client::characters::CHARTYPE_PLAYER);
  base.setDBID(77);
  EXPECT_EQ(base.getDBID(), 77u);
  EXPECT_EQ(player._nReputation, 0x7fffffff);
  EXPECT_EQ(player._nPKModeIconID, -1);
  player._nPlayerSwitch = 0x1234;
  EXPECT_EQ(*player.getPlayerInfo(), 0x1234u);
  CClientCharPlayer mercenary(0);
  // The id is set first because setMercenary takes it from the object passed in: the player then
  // holds (5, 6), and a null mercenary puts back a default id.
  mercenary.MPID = orvix::kernel::bxMPID(5, 6);
  player.setMercenary(&mercenary);
  EXPECT_EQ(player._mpidMercenary, orvix::kernel::bxMPID(5, 6));
  player.setMercenary(nullptr);
  EXPECT_EQ(player._mpidMercenary, orvix::kernel::bxMPID());
}

TEST_F(CharUserTest, LocalPlayerInitialValues) {
  CClientCharUser user(0);
  CClientCharBase& base = user;
  EXPECT_EQ(base.GetCharType(), client::characters::CHARTYPE_USER);
  EXPECT_EQ(base.getType(), 1);
  EXPECT_TRUE(base.isUserControlled());
  EXPECT_EQ(user._nRegionIndex, -1);
  EXPECT_EQ(user._nRegionIndexByPos, -1);
  EXPECT_EQ(user._mpidPendingTarget, orvix::kernel::bxMPID());
  EXPECT_EQ(user._nPendingTargetKind, -1);
  EXPECT_EQ(user._cContactType, 255);
  EXPECT_EQ(user._nAutoContactKind, 255);
  EXPECT_EQ(user._vRegionCheckPos.y, 999999.0f);
  EXPECT_EQ(user._lastEnemyTarget.index, 127);
  EXPECT_EQ(user._lastTeamTarget.index, 127);
  EXPECT_EQ(user._nLastPKMode, 10);
  EXPECT_FLOAT_EQ(user._fCosThetaSynchronizeDir, 0.924f);
  EXPECT_FLOAT_EQ(user._fDisSqSynchronizePos, 25.0f);
  EXPECT_FALSE(base.isAutoMove());
  base._vecPath.emplace_back(1.0f, 2.0f, 3.0f);
  EXPECT_TRUE(base.isAutoMove());
}

TEST_F(CharUserTest, EquipmentBufferIsIgnored) {
  CClientCharUser user(0);
  CClientCharBase& base = user;
  // The leading bytes are non-zero, so a copy into the slots could show up as an id other than 0;
  // the result of 0 says that none of the 80 bytes were taken.
  uint8_t bytes[80] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(base.setEquipData(bytes, sizeof bytes), 0u);
  for (int i = 0; i < client::characters::kEquipCount; ++i)
    EXPECT_EQ(uint32_t{user._aEquip[i].nID}, 0u);
}

TEST_F(CharUserTest, StandInBattleIsGuardedForOneAndAHalfSeconds) {
  struct Case {
    float since;
    bool guarded, on;
    std::vector<std::string> calls;
  } cases[] = {
      {1.0f, true, true, {}},
      {1.0f, true, false, {}},
      {1.0f, false, true, {"state true true"}},
      {1.0f, false, false, {"state false true"}},
      {1.6f, true, true, {"state true true"}},
      {1.6f, true, false, {"state false true"}},
  };
  for (const Case& k : cases) {
    UserOnClock user;
    // The actor answers false throughout, yet an allowed request to leave still reaches
    // setBattleState, so leaving is not skipped merely because the actor is already out of the
    // stance.
    define(user,
           "function A.setBattleState(self, a, m, b) rec('state', a, b) end\n"
           "function A.getBattleState(self) return false end");
    // The guard measures from this time: at 101.0 a guarded request is dropped, at 101.6 it goes
    // through. Unguarded requests pass at 101.0 too.
    user._fBattleStateTime = 100.0f;
    user.now = 100.0f + k.since;
    run("calls = {}");
    // The stance comes first and the guard second, the reverse of the table's columns.
    user.setStandInBattle(k.on, k.guarded);
    EXPECT_EQ(calls(), k.calls) << k.since << " " << k.guarded << " " << k.on;
  }
}

TEST_F(CharUserTest, StandInBattleAsksTheActorAndTheLeaveConditions) {
  UserOnClock user;
  define(user,
         "function A.setBattleState(self, a, m, b) rec('state', a, b) end\n"
         "function A.getBattleState(self) return true end");
  user.setStandInBattle(true, false);  // already in the stance
  user.nAutoSkillID = 3;
  user.setStandInBattle(false, false);  // an automatic skill keeps it
  EXPECT_TRUE(calls().empty());
  // An answer that is no boolean falls back to the battling flag.
  define(user, "function A.getBattleState(self) return 1 end");
  user._bBattling = 1;
  EXPECT_TRUE(user.getBattleState());
  // The script still answers 1, which counts as true in Lua, so a false result can only come from
  // the cleared flag.
  user._bBattling = 0;
  EXPECT_FALSE(user.getBattleState());
}

TEST_F(CharUserTest, StanceCountdownLeavesTheStanceOnceTheGuardHasPassed) {
  struct Case {
    float since;
    std::vector<std::string> calls;
  } cases[] = {{1.0f, {}}, {2.0f, {"state false true"}}};
  for (const Case& k : cases) {
    UserOnClock user;
    define(user, "function A.setBattleState(self, a, m, b) rec('state', a, b) end");
    run("calls = {}");
    user._fBattleStateTime = 100.0f;
    user.now = 100.0f + k.since;
    // The first step leaves 0.3 - 0.2 = 0.1 and asks nothing; the second runs past zero, stops the
    // countdown at exactly 0 and makes a guarded request to leave. One second after the last
    // change that request is dropped, two seconds after it goes through. The countdown is spent
    // either way.
    user._fBattleStateLeft = 0.3f;
    user.update(0.2f, 0, 0);
    EXPECT_TRUE(calls().empty());
    user.update(0.2f, 0, 0);
    EXPECT_EQ(user._fBattleStateLeft, 0.0f);
    EXPECT_EQ(calls(), k.calls) << k.since;
  }
}

TEST_F(CharUserTest, SetBattleStateNotesTheTimeAndStopsTheCountdowns) {
  UserOnClock user;
  user.now = 42.0f;
  // Both countdowns start non-zero so that the zeros below can only come from setBattleState.
  user._fBattleStateLeft = 3.0f;
  user._fBattleLeaveTime = 2.0f;
  CClientCharBase& base = user;
  base.setBattleState(true, true);
  EXPECT_EQ(user._fBattleStateTime, 42.0f);
  EXPECT_EQ(user._fBattleStateLeft, 0.0f);
  EXPECT_EQ(user._fBattleLeaveTime, 0.0f);
}

TEST_F(CharUserTest, PathDotsAreRedrawnAboutOnceASecondWhileAPathRemains) {
  UserOnClock user;
  for (int i = 0; i < 12; ++i) user.update(0.25f, 0, 0);
  EXPECT_EQ(user.pathRefreshes, 0);
  user._vecPath.emplace_back(1.0f, 0.0f, 1.0f);
  // Twelve steps of 0.25 make three seconds, now with a path. The clock stands still at 100, so
  // the interval is counted from the steps; two or three refreshes are accepted because the test
  // does not fix where in its second the count begins.
  for (int i = 0; i < 12; ++i) user.update(0.25f, 0, 0);
  EXPECT_GE(user.pathRefreshes, 2);
  EXPECT_LE(user.pathRefreshes, 3);
}

TEST_F(CharUserTest, PauseAutoMoveEndsTheAutomaticMove) {
  CClientCharUser user(0);
  user._bAutoMoving = 1;
  user.pauseAutoMove();
  EXPECT_EQ(user._bAutoMoving, 0);
}

// The state hook hears each change of a local player's state once, after
// it, and no other kind's; the same state again is no change.
TEST_F(CharUserTest, TheStateHookHearsEachChangeOfTheLocalPlayersState) {
  std::vector<std::pair<int32_t, int32_t>> heard;
  // The lambda refers to the local list, so the hook has to be taken away before the test ends.
  client::characters::SetUserStateHook([&heard](int32_t left, int32_t entered) {
    heard.emplace_back(left, entered);
    EXPECT_NE(left, entered);
  });
  CClientCharUser user(0);
  const int32_t first = user._eState;
  // Five calls give three changes: first to 7, 7 to 12 and 12 to 2, while the second 7 and the
  // second 2 are silent.
  for (const int32_t state : {7, 7, 12, 2, 2}) user.setState(state);
  CClientCharPlayer other(0);
  other.setState(7);
  client::characters::SetUserStateHook({});
  // The user stands at 2, so this is a real change; the list staying at three pairs shows that the
  // empty hook stopped the reports.
  user.setState(7);
  EXPECT_EQ(heard, (std::vector<std::pair<int32_t, int32_t>>{{first, 7}, {7, 12}, {12, 2}}));
}

}  // namespace
}  // namespace cvchars::test
