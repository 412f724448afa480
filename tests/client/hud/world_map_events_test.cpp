// The world map's events and scripts: the scripts' look at each event
// (a number 2 consumes it; a missing, wrong or failing script lets the map
// walk the player), the close button, the NPC tree's walk-and-talk call,
// the coordinates under the mouse, the opening call, and the script
// class with its methods in step 21.
#include <string>

#include "client/bindings/binding_steps.h"
#include "client/bindings/gui_dot_binding.h"
#include "client/hud/maps/world_map_binding.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "world_map_fixture.h"

namespace hud_tests {
namespace {

using client::hud::CDlgMap;
using orvix::engine::GUIEvent;
using orvix::test::GuiScriptValue;
using orvix::test::RunGuiScript;

// Fields not set here keep GUIEvent's defaults. A click on the dot map carries the mouse in data2,
// y in the upper 16 bits and x in the lower; a click on the tree carries the node's handle in
// data1.
GUIEvent Event(uint32_t type, orvix::engine::Widget* widget, uint32_t data1, uint32_t data2) {
  GUIEvent event;
  event.type = type;
  event.widget = widget;
  event.data1 = data1;
  event.data2 = data2;
  return event;
}

// The answer alone can mislead: the recording world's moveToMapPoint returns 2, so 2 here means
// the map walked the player, while a click consumed by the script answers 1. The walk count
// confirms which path ran.
TEST_F(WorldMapTest, ScriptsConsumeAClickOnlyWithTheNumberTwo) {
  struct Case {
    const char* script;
    int32_t answer;
    size_t walks;
  };
  const Case cases[] = {
      {"WorldMap = nil", 2, 1},
      {"WorldMap = {}", 2, 1},
      {"WorldMap = {onClickCheck = function(e) seen = e.Type return 2 end}", 1, 0},
      {"WorldMap = {onClickCheck = function(e) return 0 end}", 2, 1},
      {"WorldMap = {onClickCheck = function(e) return 'two' end}", 2, 1},
      {"WorldMap = {onClickCheck = function(e) error('boom') end}", 2, 1},
  };
  CDlgMap* dialog = map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    RunGuiScript(c.script);
    // The world records walks for the whole test, so the list is emptied before each case to count
    // that click alone.
    world.walks.clear();
    GUIEvent click = Event(orvix::engine::kEventClick, dialog->dotMap(), 0, (70u << 16) | 120u);
    EXPECT_EQ(dialog->ProcessMsg(&click), c.answer);
    ASSERT_EQ(world.walks.size(), c.walks);
    if (c.walks == 1) {
      EXPECT_EQ(world.walks[0][0], 120.0f);
      EXPECT_EQ(world.walks[0][1], 70.0f);
    }
  }
  // Only the third script writes `seen`, from e.Type, and the later ones leave it alone, so its
  // value lasts to the end of the loop.
  EXPECT_EQ(GuiScriptValue("seen"), "3");
  EXPECT_EQ(errorLines({"[LUA]error occurred when call CDlgMap::luaGUIEvent", "boom"}), 1);
}

TEST_F(WorldMapTest, ClicksOnTheCloseButtonTheTreeAndWithoutAPlayer) {
  RunGuiScript("seen = nil LINK = {moveToNPCAndContact = function(id) seen = id end}");
  CDlgMap* dialog = map();
  dialog->Show(true, false);
  dialog->insertNPCToTree(21);
  // NPC 21 has type 3, so inserting it makes folder 1 and one NPC node. That node is the sole
  // entry of nodeToNpc, which is why begin() is the smith.
  const orvix::engine::TreeHandle smith = dialog->nodeToNpc().begin()->first;
  GUIEvent tree = Event(orvix::engine::kEventClick, dialog->npcTree(), smith, 0);
  EXPECT_EQ(dialog->ProcessMsg(&tree), 0);
  EXPECT_EQ(GuiScriptValue("seen"), "21");
  GUIEvent folder =
      Event(orvix::engine::kEventClick, dialog->npcTree(), dialog->folderNodes().at(1), 0);
  // Both tree clicks answer 0, so only `seen` can show that a folder's handle, which belongs to no
  // NPC, calls no script.
  RunGuiScript("seen = nil");
  EXPECT_EQ(dialog->ProcessMsg(&folder), 0);
  EXPECT_EQ(GuiScriptValue("seen"), "nil");
  RunGuiScript("LINK = {moveToNPCAndContact = function(id) error('lost') end}");
  dialog->ProcessMsg(&tree);
  EXPECT_EQ(errorLines(
                {"[LUA]error occurred when call [CDlgMap::ProcessMsg] call g_moveToNPCAndContact"}),
            1);

  world.present = false;
  // The recording world would note a walk even without a player, so the empty list shows that the
  // map itself stops before asking for one.
  GUIEvent click = Event(orvix::engine::kEventClick, dialog->dotMap(), 0, 0);
  EXPECT_EQ(dialog->ProcessMsg(&click), 0);
  EXPECT_TRUE(world.walks.empty());

  ASSERT_TRUE(dialog->getWindow() != nullptr);
  orvix::engine::Widget* close = dialog->getWindow()->getCloseButton().get();
  // The expectations for closing run only if the window has a close button.
  if (close != nullptr) {
    GUIEvent closing = Event(orvix::engine::kEventClick, close, 0, 0);
    EXPECT_EQ(dialog->ProcessMsg(&closing), 2);
    EXPECT_FALSE(dialog->isShow());
  }
}

TEST_F(WorldMapTest, TheMouseOverTheMapShowsWorldCoordinates) {
  RunGuiScript(
      "WorldMap = {onMouseMove = function(x, y, wx, wz) seen = x..' '..y..' '..wx..' '..wz end}");
  CDlgMap* dialog = map();
  dialog->Show(true, false);
  dialog->dotMap()->setMap("", 0, 0, 800, 600);
  // The camera shows 800 x 600 units in a control of 400 x 300 pixels. Mouse (120, 70) less the
  // control's corner (20, 20) is (100, 50), which gives world (200, 100).
  dialog->dotMap()->setCamera(400, 300, 800, 600);
  dialog->OnMouseMove(120, 70);  // the tooltip follows no widget yet
  EXPECT_EQ(GuiScriptValue("seen"), "nil");
  orvix::engine::CDlgPrompt::schedulePrompt(dialog->dotMap(), 10.0f);
  dialog->OnMouseMove(120, 70);
  // The dot map sits at (20, 20), two world units a pixel.
  EXPECT_EQ(GuiScriptValue("seen"), "100 50 200 100");
  EXPECT_EQ(caption(dialog->mouseCoordLabel()), "at 200.0,100.0");
  // The tooltip's data holds the mouse as it came in, (120, 70), not the place within the dot map.
  EXPECT_EQ(static_cast<uint32_t>(dialog->promptData2()), (70u << 16) | 120u);
  EXPECT_TRUE(dialog->isPromptDirty());
}

TEST_F(WorldMapTest, OpeningCallsTheScriptsMapWithTwoFlags) {
  RunGuiScript(
      "WorldMap = {showPlayerCurrentMap = function(a, b) seen = tostring(a)..tostring(b) end}");
  // The flags differ so that swapped arguments would show, and tostring would give away numbers
  // passed in place of booleans.
  map()->luaShowMap(true, false);
  EXPECT_EQ(GuiScriptValue("seen"), "truefalse");
  RunGuiScript("WorldMap = {showPlayerCurrentMap = function() error('no map') end}");
  map()->luaShowMap(true, true);
  EXPECT_EQ(errorLines({"[LUA]error occurred when call CDlgMap::luaShowMap"}), 1);
}

TEST_F(WorldMapTest, TheScriptClassReachesTheMap) {
  lua_State* L = orvix::test::GuiScriptState();
  // Both classes must be registered before the script runs: luabind needs CDlgMap to hand over the
  // map, and the dot's class for what AddMapDot returns.
  client::hud::RegisterWorldMapScripts(L);
  // The dot's class (step 4 of the registration), once for the state.
  cvbind::bindGuiDot<orvix::engine::GUI_dot>();
  luabind::globals(L)["theMap"] = map();
  RunGuiScript(
      "local dot = theMap:AddMapDot(5, 10, 20, 4, 6, 'npc_bank', 'tip')\n"
      "seen = tostring(dot:IsValid())..' '..tostring(theMap:GetMapDot(5) ~= nil)..' '..\n"
      "  theMap:getNPCTypeFolder(9)..' '..tostring(theMap:SetDotPosition(5, 30, 40))..' '..\n"
      "  tostring(theMap:updateNPCDot(21, true, 8, 1, 2))..' '..tostring(theMap:DelMapDot(5))..\n"
      "  ' '..tostring(theMap:DelMapDot(5))..' '..tostring(theMap:GetMapDot(5))\n"
      "theMap:setDotRenewDiff(2.5) theMap:insertNPCToTree(22) theMap:Show(true, false)");
  // Type 9 lies in folder 2. The first DelMapDot(5) finds the dot and the second does not, hence
  // true, false and then nil.
  EXPECT_EQ(GuiScriptValue("seen"), "true true 2 true true true false nil");
  EXPECT_EQ(map()->getDotRenewDiff(), 2.5f);
  EXPECT_EQ(map()->nodeToNpc().size(), 1u);
  EXPECT_TRUE(map()->isShow());
  // TearDown clears WorldMap, LINK and seen but not this global, which would otherwise still point
  // to the map after destroy().
  RunGuiScript("theMap = nil");

  client::hud::installWorldMapBinding();
  EXPECT_FALSE(cvbind::masterBindingTable().empty(client::hud::kWorldMapBindingStep));
  EXPECT_STREQ(cvbind::bindingStepName(client::hud::kWorldMapBindingStep), "CDlgMap");
}

}  // namespace
}  // namespace hud_tests
