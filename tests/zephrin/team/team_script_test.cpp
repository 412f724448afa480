// The teams as scripts see them.
#include "zephrin/team_script.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/team_manager.h"

namespace zephrin::test {
namespace {

class TeamScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    orvix::script::regKernelScript(L);
    lua_getglobal(L, "TeamMember");
    const bool registered = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (!registered) registerTeamScript(L);
  }

  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  bool check(const std::string& expression) {
    if (!run("__team_check = (" + expression + ") == true")) return false;
    luabind::object value = manager_->getGlobals()["__team_check"];
    return luabind::object_cast<bool>(value);
  }
  template <class T>
  void setGlobal(const char* name, T value) {
    manager_->getGlobals()[name] = value;
  }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
};

TeamMember scoutMember(uint8_t slot, uint32_t dbid) {
  TeamMember m;
  m._mpidTeam = bxMPID{0x10, 0x20};
  m._cIndex = slot;
  m._nDBID = dbid;
  m._mpidSA = bxMPID{3, 4};
  m._vPos = {1.0f, 2.0f, 3.0f};
  m._nHP = 70;
  m._wLv = -3;
  m.setName("Scout");
  return m;
}

TEST_F(TeamScriptTest, ManagerTeamAndTheSetterRules) {
  TeamManager_Local teams;
  teams._Pool.sizing(1);
  const TeamMember first = scoutMember(1, 501);
  ASSERT_TRUE(teams.addTeamMember(&first));
  setGlobal("teams", &teams);
  setGlobal("localId", teams._mapTeamLocal.begin()->second);
  ASSERT_TRUE(run("team = teams:getTeam(localId)"));
  EXPECT_TRUE(check("team ~= nil and teams:getTeam(MPID(0, 0)) == nil"));
  EXPECT_TRUE(check("team._MPID._Key == 16 and team._MPID._Index == 32"));
  ASSERT_TRUE(run(R"lua(
    team._nLootMode = 2; lootAfterTwo = team._nLootMode
    team._nLootMode = -1; lootAfterMinus = team._nLootMode
    team._nLootMode = 1
    team._nAssignRare = 6; rareAfterSix = team._nAssignRare
    team._nAssignRare = 5
    team._nAssignMode = 1
    team._cCaptain = 0; captainAfterSame = team._cCaptain
    team._cCaptain = 5; captainAfterFive = team._cCaptain
    team._cCaptain = 1
    team._sName = string.rep("n", 50)
    team._sPassword = "secret"
    team._bNameShow = false
    team._cMemberCount = 3
    team._MPID = MPID(7, 8)
  )lua"));
  EXPECT_TRUE(check("lootAfterTwo == 0 and lootAfterMinus == 0 and team._nLootMode == 1"));
  EXPECT_TRUE(check("rareAfterSix == 1 and team._nAssignRare == 5 and team._nAssignMode == 1"));
  EXPECT_TRUE(check("captainAfterSame == 0 and captainAfterFive == 0 and team._cCaptain == 1"));
  EXPECT_TRUE(check("team:isCaptain(1) and not team:isCaptain(0) and not team:isFull()"));
  EXPECT_TRUE(check("team._sName == string.rep('n', 39) and team._sPassword == 'secret'"));
  EXPECT_TRUE(check("team._bNameShow == false and team._cMemberCount == 3"));
  Team* team = teams.getTeam(teams._mapTeamLocal.begin()->second);
  EXPECT_EQ(team->_MPID, (bxMPID{7, 8}));
  EXPECT_EQ(team->_nAssignRare, 5);
  EXPECT_EQ(team->_bNameShow, 0);
  EXPECT_TRUE(check("team:getMember(2) == nil and team:getMember(1)._nDBID == 501"));
  EXPECT_TRUE(check("checkTeamIndex(4) and not checkTeamIndex(5)"));
  ASSERT_TRUE(run("team = nil; teams = nil; collectgarbage()"));
}

TEST_F(TeamScriptTest, MemberPropertiesBuffsAndSight) {
  TeamMember m = scoutMember(2, 77);
  TeamMember::LuaBufferInfo buff;
  buff._nID = 12;
  buff._nIndex = 1;
  buff._nTime = 30;
  m.addBuffInfo(buff);
  TeamMember near = scoutMember(3, 78);
  near._vPos = {4.0f, 50.0f, 7.0f};
  setGlobal("m", &m);
  setGlobal("near", &near);
  EXPECT_TRUE(check("m._cIndex == 2 and m._nDBID == 77 and m._nHP == 70 and m._wLv == -3"));
  EXPECT_TRUE(check("m._mpidSA._Key == 3 and m._mpidTeam._Index == 32"));
  EXPECT_TRUE(check("m._vPos.x == 1 and m._vPos.y == 2 and m._vPos.z == 3"));
  EXPECT_TRUE(check("m._sName == 'Scout'"));
  ASSERT_TRUE(run("m._sName = string.rep('q', 40)"));
  EXPECT_EQ(std::string(m._sName), std::string(30, 'q'));
  EXPECT_TRUE(check("m:getBuffInfo(0)._nID == 12 and m:getBuffInfo(0)._nTime == 30"));
  EXPECT_TRUE(check("m:getBuffInfo(100) == nil and m:getBuffInfo(-1) == nil"));
  EXPECT_TRUE(check("m:getBuffInfo(5):isEmpty() and not m:getBuffInfo(0):isEmpty()"));
  ASSERT_TRUE(run("b = m:getBuffInfo(0); b._nTime = 5; b._nValue1 = -1; b._nStack = 300"));
  EXPECT_EQ(+m._buffs[0]._nTime, 5);
  EXPECT_EQ(+m._buffs[0]._nValue1, -1);
  EXPECT_EQ(+m._buffs[0]._nStack, 44);
  EXPECT_FALSE(run("m:getBuffInfo(0)._nID = 3"));  // read-only
  EXPECT_FALSE(run("m._nHP = 3"));
  EXPECT_EQ(m._nHP, 70);
  EXPECT_TRUE(check("m:checkDistance(near, 5.01) and not m:checkDistance(near, 5)"));
  EXPECT_TRUE(check("m:isInSight(near)"));
  ASSERT_TRUE(run("m = nil; near = nil; b = nil; collectgarbage()"));
}

TEST_F(TeamScriptTest, FieldObjectsKeepTheirMemberAlive) {
  // A member copied into the script state is owned by it: each field object
  // must outlive the script's last reference to the member itself (the
  // sanitizer reports a read of a freed member otherwise).
  const struct {
    const char* take;
    const char* check;
  } fields[] = {{"owned._vPos", "held.z == 3"},
                {"owned._mpidSA", "held._Index == 4"},
                {"owned._mpidTeam", "held._Key == 16"},
                {"owned:getBuffInfo(3)", "held:isEmpty() and held._nTime == 0"}};
  for (const auto& field : fields) {
    SCOPED_TRACE(field.take);
    setGlobal("owned", scoutMember(0, 5));
    ASSERT_TRUE(run(std::string("held = ") + field.take +
                    "; owned = nil; collectgarbage(); collectgarbage()"));
    EXPECT_TRUE(check(field.check));
    ASSERT_TRUE(run("held = nil; collectgarbage()"));
  }
}

TEST_F(TeamScriptTest, MemberVectorYieldsItsMembers) {
  TeamMember a = scoutMember(0, 5), b = scoutMember(1, 6);
  setGlobal("list", TeamMemberVector{&a, &b});
  ASSERT_TRUE(run(R"lua(
    ids = {}
    for each in list.iter do ids[#ids + 1] = each._nDBID end
    listSize = list:size()
    list = nil
  )lua"));
  EXPECT_TRUE(check("listSize == 2 and #ids == 2 and ids[1] == 5 and ids[2] == 6"));
  EXPECT_TRUE(check("TeamMemberVector():size() == 0"));
}

TEST_F(TeamScriptTest, ConstantsAndFreshTables) {
  ASSERT_TRUE(run("LOOT_MODE.extra = 1; TM_STATE = 'replaced'"));
  registerTeamConstants(L);
  EXPECT_TRUE(check("LOOT_MODE.extra == nil and type(TM_STATE) == 'table'"));
  EXPECT_TRUE(
      check("MAX_TEAM_MEMBER_COUNT == 5 and MAX_TEAM_NAME_LEN == 40 and "
            "MAX_TEAM_PASSWORD_LEN == 13 and INVALID_TEAM_INDEX == 255 and "
            "REQUEST_WAIT_TIME == 15"));
  EXPECT_TRUE(check("LOOT_MODE.LOOT_MODE_ROTARY == 1 and LOOT_MODE.LOOT_MODE_COUNT == 2"));
  EXPECT_TRUE(check("ASSIGN_RARE.ASSIGN_RARE_5 == 5 and ASSIGN_RARE.ASSIGN_RARE_COUNT == 6"));
  EXPECT_TRUE(check("ASSIGN_MODE.ASSIGN_MODE_CAP == 1 and ASSIGN_MODE.ASSIGN_MODE_COUNT == 2"));
  EXPECT_TRUE(check("TM_STATE.TM_STATE_DEAD == 3 and TM_STATE.TM_STATE_MAX == 4"));
  EXPECT_TRUE(check("TEAMMEMBER_PRO.TM_PRO_DEL_BUFF == 20 and TEAMMEMBER_PRO.TM_PRO_MAX == 26"));
  ASSERT_TRUE(run(R"lua(
    function valuesOf(t) local seen = {} for _, v in pairs(t) do seen[v] = true end return seen end
    states = valuesOf(TM_STATE); pros = valuesOf(TEAMMEMBER_PRO)
    proCount = 0; for _ in pairs(TEAMMEMBER_PRO) do proCount = proCount + 1 end
  )lua"));
  EXPECT_TRUE(check("states[2] == nil and states[0] and states[1]"));
  EXPECT_TRUE(check("proCount == 20 and not (pros[15] or pros[16] or pros[21] or pros[25])"));
}

}  // namespace
}  // namespace zephrin::test
