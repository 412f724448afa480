// The mini-map's script class "CDlgSmallMap": its eight methods called
// from a script on the mini-map, the rectangle as four results, and the
// registration filling binding step 22.
#include "client/hud/maps/small_map_script.h"

#include <gtest/gtest.h>

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/bindings/gui_dot_binding.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "small_map_fixture.h"
#include "support/gui_script_support.h"

namespace hud_tests {
namespace {

class SmallMapScriptTest : public SmallMapTest {
 public:
  void SetUp() override {
    SmallMapTest::SetUp();
    L = orvix::test::GuiScriptState();
    ASSERT_NE(L, nullptr);
    // The dot class, once per state as its binding step registers it.
    cvbind::bindGuiDot<orvix::engine::GUI_dot>();
    client::hud::regSmallMapLua();
    client::hud::regSmallMapLua();  // a second time registers nothing
    // The script calls reach the fixture's own map object through this global, so what a script
    // changes can be read back through map in C++.
    luabind::globals(L)["SMALLMAP"] = map;
  }
  void TearDown() override {
    // The globals are set to nil before the base TearDown, so that none of these names still
    // refers to the mini-map or its results once the fixture takes it down.
    orvix::test::RunGuiScript(
        "SMALLMAP = nil tip = nil valid = nil moved = nil hidden = nil found = nil none = nil "
        "l = nil t = nil r = nil b = nil gone = nil again = nil");
    SmallMapTest::TearDown();
  }
  std::string value(const char* expression) { return orvix::test::GuiScriptValue(expression); }

  lua_State* L = nullptr;
};

TEST_F(SmallMapScriptTest, TheEightMethodsReachTheMiniMap) {
  world.playerX = 1000.0f;
  world.playerZ = 50.0f;
  orvix::test::RunGuiScript("SMALLMAP:SetMap('harbour', '', 0, 0, 4096, 4096)");
  EXPECT_EQ(map->mapNameLabel()->getCaption(), "harbour");
  // The view has to follow the player before a script asks for the rectangle. At x 1000 and a
  // width of 160 it runs from 920 to 1080.
  map->update(0.0f);
  // The dot is local to this chunk, while the results are globals because value() reads them in
  // later chunks.
  orvix::test::RunGuiScript(
      "local dot = SMALLMAP:AddSmallMapDot(90, 1010, 60, 8, 8, 'npc_bank', 'a tip')\n"
      "valid = dot:IsValid()\n"
      "moved = SMALLMAP:SetDotPosition(90, 1020, 70)\n"
      "hidden = SMALLMAP:ShowDot(90, false)\n"
      "found = SMALLMAP:GetSmallMapDot(90) ~= nil\n"
      "none = SMALLMAP:GetSmallMapDot(91) == nil\n"
      "l, t, r, b = SMALLMAP:GetSmallMapRect()\n");
  EXPECT_EQ(value("valid"), "true");
  EXPECT_EQ(value("moved"), "true");
  EXPECT_EQ(value("hidden"), "true");
  EXPECT_EQ(value("found"), "true");
  EXPECT_EQ(value("none"), "true");
  orvix::engine::GUI_dot* dot = map->dotMap()->getDot(90);
  ASSERT_NE(dot, nullptr);
  EXPECT_FLOAT_EQ(dot->getWorldX(), 1020.0f);
  EXPECT_FALSE(dot->isWanted());
  EXPECT_EQ(dot->getPrompt(), "a tip");
  // The top edge would be 50 - 80 = -30. It is reported as 0, and the bottom as the full depth of
  // 160.
  EXPECT_EQ(value("l .. ',' .. t .. ',' .. r .. ',' .. b"), "920,0,1080,160");
  orvix::test::RunGuiScript(
      "gone = SMALLMAP:DelSmallMapDot(90)\nagain = SMALLMAP:DelSmallMapDot(90)\n"
      "SMALLMAP:updateDotmapSkin()");
  EXPECT_EQ(value("gone"), "true");
  EXPECT_EQ(value("again"), "false");
  EXPECT_EQ(map->dotMap()->getDot(90), nullptr);
  // The tiles use the edge before that clamp: (920 + 5120) / 256 = 23.6 gives 23, and (-30 + 5120)
  // / 256 = 19.9 gives 19, where a top of 0 would give 20.
  EXPECT_EQ(map->tileNode()->tileSlot(0).picture, "/minimap/meadow/23_19.png");
}

TEST_F(SmallMapScriptTest, TheRegistrationFillsBindingStep22) {
  client::hud::installSmallMapBinding();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(22));
  // luabind puts a registered class into the globals as a userdata; an unknown name would give
  // "nil".
  EXPECT_EQ(value("type(CDlgSmallMap)"), "userdata");
}

}  // namespace
}  // namespace hud_tests
