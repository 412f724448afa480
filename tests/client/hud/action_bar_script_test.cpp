// The action-bar records through their script classes: the wire fields
// with the item id over the skill fields, the check results, and the
// methods, the script's check firing the pending skill it found usable.
#include "client/hud/actionbar/action_bar_script.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/hud/actionbar/action_bar_info.h"
#include "recording_action_bar_world.h"
#include "script/lua_manager.h"

namespace client::hud::test {
namespace {

class ActionBarScriptTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { regActionBarLua(); }
  void SetUp() override {
    L = LuaManager::getInstance()->getCurrentState();
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
  }
  void TearDown() override {
    run("e = nil v = nil __r = nil");
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  double number(const std::string& expression) {
    EXPECT_TRUE(run("__r = " + expression)) << expression;
    const luabind::object value = luabind::globals(L)["__r"];
    if (luabind::type(value) == LUA_TBOOLEAN) return luabind::object_cast<bool>(value) ? 1 : 0;
    EXPECT_EQ(luabind::type(value), LUA_TNUMBER) << expression;
    return luabind::type(value) == LUA_TNUMBER ? luabind::object_cast<double>(value) : -1;
  }

  lua_State* L = nullptr;
  RecordingActionBarWorld world_;
};

TEST_F(ActionBarScriptTest, WireFieldsReadAndWriteByValue) {
  ASSERT_TRUE(
      run("e = ActionBarInfo() e._cPos = 12 e._cType = 3 e._nItemId = 0x0A0B0C0D "
          "e._nItemUID = 0xDEADBEEF e._nRefPos = -1 e._cSkillMaxLvl = 9"));
  EXPECT_EQ(number("e._cPos"), 12);
  EXPECT_EQ(number("e._cType"), 3);
  EXPECT_EQ(number("e._wSkillId"), 0x0C0D);
  EXPECT_EQ(number("e._cSkillLvl"), 0x0B);
  EXPECT_EQ(number("e._cFrom"), 0x0A);
  EXPECT_EQ(number("e._nItemUID"), 0xDEADBEEFu);
  EXPECT_EQ(number("e._nRefPos"), -1);
  EXPECT_EQ(number("e._cSkillMaxLvl"), 9);
  ASSERT_TRUE(run("e._wSkillId = 0x1234 e._cFrom = 7"));
  EXPECT_EQ(number("e._nItemId"), 0x070B1234u);
  ASSERT_TRUE(run("v = ActionBarVehicleInfo() v._cType = 1 v._wSkillId = 5 v:Validate()"));
  EXPECT_EQ(number("v._cSkillLvl"), 0);
}

TEST_F(ActionBarScriptTest, ScriptCheckFiresThePendingSkillOnceAndUseActs) {
  world_.addSkill(100, 1);
  world_.skillIndex[100] = 0;
  world_.skillIcons[100] = 77;
  ActionBarTable& table = ActionBarTable::instance();
  ActionBarInfo& stored = table.at(6);
  stored._cPos = 6;
  stored._cType = kBarSkill;
  stored._wSkillId = 100;
  stored._cSkillLvl = 1;
  table.setPending(6);
  ASSERT_TRUE(
      run("e = ActionBarInfo() e._cPos = 6 e._cType = 1 e._wSkillId = 100 "
          "e._cSkillLvl = 1 e:Validate()"));
  EXPECT_EQ(world_.acts, (std::vector<std::string>{"condition user", "cast 1 100 1 0 0 0"}));
  EXPECT_EQ(table.pending(), ActionBarTable::kNone);
  EXPECT_EQ(number("e:GetIcon()"), 77);
  ASSERT_TRUE(run("e._cType = 25 e._wSkillId = 3"));
  EXPECT_EQ(number("e:Use()"), 1);
  EXPECT_EQ(world_.acts.back(), "emote 3");
  // A widget that is not a cell grid, or none: nothing is drawn.
  ASSERT_TRUE(run("e:UpdateToCell(nil, 0)"));
}

}  // namespace
}  // namespace client::hud::test
