// The local player's target with the last enemy and team targets, the
// vehicle under its feet, the dismount, the rules of its own stall, the
// battlefield reports (1355, 1357) and the use conditions of an item.
#include <gtest/gtest.h>

#include "client/data/maps/client_region.h"
#include "client/data/maps/map_info.h"
#include "client/scripts/cached_functions.h"
#include "contact_fixture.h"
#include "region_script_classes.h"
#include "script/lua_manager.h"
#include "zephrin/region_script.h"
#include "zephrin/server_clock.h"

namespace cvchars::test {
namespace {

using orvix::kernel::bxMPID;

constexpr const char* kOnTarget = "TARGETINFO_LUA_C.onUserGetTarget";
constexpr char kTargetScript[] = R"lua(
calls = {}
TARGETINFO_LUA_C = {onUserGetTarget = function(kind, id, index, force)
  calls[#calls + 1] = kind .. ' ' .. id._Key .. ' ' .. index .. ' ' .. tostring(force)
end}
)lua";

class UserTargetChoiceTest : public UserContactFixture {
 protected:
  void TearDown() override {
    client::scripts::cachedFunction(kOnTarget) = luabind::object();
    EXPECT_TRUE(run("TARGETINFO_LUA_C = nil"));
    UserContactFixture::TearDown();
  }
  std::string calls() {
    std::string out = shown("table.concat(calls, ', ')");
    EXPECT_TRUE(run("calls = {}"));
    return out;
  }
};

// A new target remembers the old one as the last enemy (attackable) or
// team target and tells the scripts; the same again without force does
// nothing, with force tells them again. The restores target the stored
// characters when they are in view.
TEST_F(UserTargetChoiceTest, TargetsAndTheLastEnemyAndTeamTargets) {
  ASSERT_TRUE(run(kTargetScript));
  client::scripts::cachedFunction(kOnTarget) =
      luabind::globals(L)["TARGETINFO_LUA_C"]["onUserGetTarget"];
  define(user_, "A._tReputationManager = {getAttackable = function(_, f) return f == 9 end}");
  auto* foe = npc("Foe", 40, 3, 1);
  foe->_nNPCFaction = 9;
  auto* ann = player("Ann", 5, 1);
  ann->DBID = 71;
  ASSERT_NO_FATAL_FAILURE(joinTeam({{0, 70}, {1, 71}}, 0));

  user_.setTargetInfo(false, 2, foe->MPID, 127);
  EXPECT_EQ(calls(), "2 40 127 false");
  user_.setTargetInfo(false, 2, foe->MPID, 127);
  EXPECT_EQ(calls(), "");
  user_.setTargetInfo(true, 2, foe->MPID, 127);
  EXPECT_EQ(calls(), "2 40 127 true");
  user_.setTargetInfo(1, 127, ann->MPID);
  EXPECT_EQ(user_._lastEnemyTarget.id, foe->MPID);
  EXPECT_EQ(user_._lastEnemyTarget.kind, 2);
  user_.setTargetInfo(false, 2, foe->MPID, 127);
  EXPECT_EQ(user_._lastTeamTarget.id, ann->MPID);
  calls();
  user_.restoreLastTeamTarget();
  EXPECT_EQ(user_.TargetID, ann->MPID);
  EXPECT_EQ(calls(), "1 5 127 true");
  user_.restoreLastEnemyTarget();
  EXPECT_EQ(user_.TargetID, foe->MPID);
  game_.chars.clear();
  user_.restoreLastTeamTarget();
  EXPECT_EQ(user_.TargetID, foe->MPID);
  // Clearing only the target of that kind and id.
  user_.clearTargetIf(1, foe->MPID);
  EXPECT_EQ(user_.TargetID, foe->MPID);
  user_.clearTargetIf(2, foe->MPID);
  EXPECT_EQ(user_.TargetID, bxMPID{});
  EXPECT_EQ(user_.TargetIndex, 127);
}

// A vehicle under the feet is boarded when the user rides none and it
// takes passengers; another one (or none) while riding is left; nothing
// while an answer is awaited.
TEST_F(UserTargetChoiceTest, TheVehicleUnderTheFeet) {
  auto* cart = player("Cart", 50, 0);
  auto* boat = player("Boat", 51, 0);
  struct Vehicle : client::characters::CClientCharPlayer {
    Vehicle() : CClientCharPlayer(0) {}
    int32_t getType() override { return 8; }
  } raft;
  raft.Name = "Raft";
  raft.MPID = bxMPID(52, 0);
  user_.onVehicleTouched(cart);  // a player, no vehicle
  user_.onVehicleTouched(&raft);
  EXPECT_EQ(take(), Lines{"enterAboard 52"});
  game_.board = false;
  user_.onVehicleTouched(&raft);
  EXPECT_TRUE(take().empty());
  user_._bWaitVehicleAboard = 1;
  user_.onVehicleTouched(nullptr);
  EXPECT_TRUE(take().empty());
  user_._bWaitVehicleAboard = 0;
  user_._mpidVehicle = boat->MPID;
  user_.onVehicleTouched(boat);
  EXPECT_TRUE(take().empty());
  user_.onVehicleTouched(nullptr);
  EXPECT_EQ(take(), Lines{"leaveAboard"});
  user_.onVehicleTouched(cart);
  EXPECT_EQ(take(), Lines{"leaveAboard"});
}

// The dismount asks the scripts only while mounted.
TEST_F(UserTargetChoiceTest, TheDismountOnlyWhenMounted) {
  ASSERT_TRUE(run("calls = 0 HORSE = {changeMountState = function() calls = calls + 1 end}"));
  user_.unMount();
  user_.onUnMount();
  EXPECT_EQ(shown("calls"), "0");
  user_._nHorseLook = 3;
  user_.onUnMount();
  EXPECT_EQ(shown("calls"), "1");
  ASSERT_TRUE(run("HORSE = {}"));
  user_.unMount();
  EXPECT_EQ(shown("calls"), "1");
}

// The stall rules, each with its hint: the state, a battle, a duel
// opponent in view, the level (9 even in a stall region) and the region.
TEST_F(UserTargetChoiceTest, TheRulesOfOwnStall) {
  RegisterRegionScriptClasses();
  cvdata::MapInfo map;
  ASSERT_NO_FATAL_FAILURE(LoadRegions(map, R"xml(<root>
    <region index="1" boundingbox="0,0,0,100,100,100" name="Market" can_stall="1"/>
    <region index="2" boundingbox="200,0,0,300,100,100" name="Field"/></root>)xml"));
  game_.map = &map;
  user_._nRegionIndex = 1;
  auto* rival = player("Rival", 5, 3);
  struct Case {
    const char* rule;
    uint8_t battling;
    bool duel;
    int32_t level;
    int32_t region;
    const char* hint;  // null: allowed
  } cases[] = {
      {"RULE[20] = {}", 0, false, 20, 1, "hint STRING_STALL_PLAYER_STATE"},
      {"", 1, false, 20, 1, "hint STRING_STALL_STATE_CANNOT"},
      {"", 0, true, 20, 1, "hint STRING_STALL_STATE_CANNOT"},
      {"", 0, false, 9, 1, "hint STRING_STALL_NOTENOUGH_LV"},
      {"", 0, false, 10, 2, "hint STRING_STALL_PLAYER_REGION"},
      {"", 0, false, 10, -1, "hint STRING_STALL_PLAYER_REGION"},
      {"", 0, false, 10, 1, nullptr},
  };
  for (const Case& c : cases) {
    allowActions(c.rule);
    user_._bBattling = c.battling;
    user_._mpidDuelTarget = c.duel ? rival->MPID : bxMPID{};
    user_.setLevel(c.level);
    user_._nRegionIndex = c.region;
    take();  // a rise in level shows its own hints
    EXPECT_EQ(user_.canOpenStall(), c.hint == nullptr) << c.level << " " << c.region;
    EXPECT_EQ(take(), c.hint != nullptr ? Lines{c.hint} : Lines{}) << c.level;
  }
  // A duel opponent out of view does not count.
  user_._mpidDuelTarget = bxMPID{99, 0};
  EXPECT_TRUE(user_.canOpenStall());
  game_.map = nullptr;
  EXPECT_FALSE(user_.canOpenStall());
  take();
}

// The battlefield flag is reported only while the world map is shown:
// 1355 once the server time passed the last report, 1357 when it ends.
TEST_F(UserTargetChoiceTest, TheBattlefieldReports) {
  zephrin::serverClock().start(5000);
  game_.mapShown = false;
  user_.setBattlefieldInBattle(true);
  EXPECT_EQ(user_._bBattlefieldInBattle, 1);
  EXPECT_TRUE(take().empty());
  game_.mapShown = true;
  user_.setBattlefieldInBattle(true);
  EXPECT_EQ(take(), Lines{"send 75 5"});
  EXPECT_EQ(user_._nBattlefieldReportTime, zephrin::getServerTime());
  user_.battlefieldReport();
  EXPECT_TRUE(take().empty());
  user_.setBattlefieldInBattle(false);
  EXPECT_EQ(take(), Lines{"send 77 5"});
  user_.setBattlefieldInBattle(false);
  user_.onWorldMapClosed();
  EXPECT_TRUE(take().empty());
  user_.battlefieldReport();
  EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace cvchars::test
