// The action-bar records through their script classes: the wire fields
// with the item id over the skill fields, the check results, and the
// methods, the script's check firing the pending skill it found usable;
// the check, the tooltip and the cell drawing called as scripts call them.
#include "client/hud/actionbar/action_bar_script.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/hud/actionbar/action_bar_info.h"
#include "orvix/engine/gui/cells/cell_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_script.h"
#include "recording_action_bar_world.h"
#include "script/lua_manager.h"
#include "support/gui_script_support.h"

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

// The bars fill the client functions' step only: the skill book's list
// holds their classes in the skill and bar step, which a second filler
// would register twice.
TEST_F(ActionBarScriptTest, TheBarsLeaveTheSkillAndBarStepToTheSkillBook) {
  installActionBarLuaBinding();
  EXPECT_TRUE(cvbind::masterBindingTable().empty(7));
  EXPECT_FALSE(cvbind::masterBindingTable().empty(kSpeedBarFunctionStep));
}

// The scripts pass nil for the check's two cool-down outputs (or nothing),
// the tooltip content alone, and a widget handle of the grid to draw in.
class ActionBarScriptCallsTest : public orvix::test::CellTest {
 protected:
  void SetUp() override {
    CellTest::SetUp();
    L = orvix::test::GuiScriptState();
    regActionBarLua();
    SetActionBarWorld(&world_);
    ActionBarTable::instance().clear();
    grid_ = makeGrid("bar", {0, 0, 320, 40}, 32, 8);
    button_ = make<orvix::engine::GUI_button>("button", {0, 100, 40, 20}, nullptr, 3, "b");
    luabind::globals(L)["grid"] = orvix::engine::GUIWidget(grid_.get());
    luabind::globals(L)["button"] = orvix::engine::GUIWidget(button_.get());
    world_.addSkill(100, 1);
    world_.skillIndex[100] = 0;
    world_.skillIcons[100] = 77;
  }
  void TearDown() override {
    orvix::test::RunGuiScript("e = nil p = nil grid = nil button = nil gone = nil __r = nil");
    SetActionBarWorld(nullptr);
    ActionBarTable::instance().clear();
    manager_->destroyWidget(button_.get());
    manager_->destroyWidget(grid_.get());
    button_.reset();
    grid_.reset();
    CellTest::TearDown();
  }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }

  lua_State* L = nullptr;
  RecordingActionBarWorld world_;
  GridRef grid_;
  orvix::utils::AutoRef<orvix::engine::Widget> button_;
};

TEST_F(ActionBarScriptCallsTest, TheCheckTakesTheTwoNilOutputsOrNone) {
  for (const char* call : {"e:Validate(nil, nil)", "e:Validate()"}) {
    ASSERT_TRUE(
        run("e = ActionBarInfo() e._cType = 1 e._wSkillId = 100 e._cSkillLvl = 1 "
            "e._nRefPos = 5"));
    EXPECT_TRUE(run(call)) << call;
    EXPECT_EQ(orvix::test::GuiScriptValue("e._nRefPos"), "0") << call << ": the check ran";
  }
}

TEST_F(ActionBarScriptCallsTest, TheTooltipTakesTheContentAlone) {
  ASSERT_TRUE(
      run("e = ActionBarInfo() e._cType = 1 e._wSkillId = 100 e._cSkillLvl = 1 "
          "e._cFrom = 7 p = GUIPrompt()"));
  EXPECT_EQ(orvix::test::GuiScriptValue("e:Prompt(p)"), "true");
  EXPECT_EQ(world_.asked, (std::vector<std::string>{"skillPrompt 100 1 7 1 0 0 1"}));
  world_.asked.clear();
  EXPECT_EQ(orvix::test::GuiScriptValue("e:Prompt(nil)"), "false");
  EXPECT_TRUE(world_.asked.empty()) << "no content, nothing filled";
}

TEST_F(ActionBarScriptCallsTest, TheCellDrawingTakesAWidgetHandleOfAGrid) {
  ASSERT_TRUE(run("e = ActionBarInfo() e._cType = 1 e._wSkillId = 100 e._cSkillLvl = 1"));
  // Neither nil, nor a widget that is no grid, nor a handle whose widget
  // is gone draws anything.
  ASSERT_TRUE(run("e:UpdateToCell(nil, 0) e:UpdateToCell(button, 1)"));
  {
    auto gone = make<orvix::engine::GUI_button>("button", {0, 200, 40, 20}, nullptr, 3, "g");
    luabind::globals(L)["gone"] = orvix::engine::GUIWidget(gone.get());
    manager_->destroyWidget(gone.get());
  }
  ASSERT_TRUE(run("e:UpdateToCell(gone, 2)"));
  EXPECT_EQ(grid_->items().size(), 0u);
  ASSERT_TRUE(run("e:UpdateToCell(grid, 3)"));
  ASSERT_NE(grid_->getItemAt(3), nullptr);
  EXPECT_EQ(grid_->items().size(), 1u);
  // An empty entry clears its cell.
  ASSERT_TRUE(run("ActionBarInfo():UpdateToCell(grid, 3)"));
  EXPECT_EQ(grid_->getItemAt(3), nullptr);
}

}  // namespace
}  // namespace client::hud::test
