#pragma once
// The inventory on a real window with the equipment dialog beside it, the
// wait bar's layout, a local user in the idle state, and the scripts an
// item use and an equip ask: the table ItemManager (no item cools down,
// none is bound or unidentified, the moves of item extras keep nothing)
// and the state rule letting the idle user act (actions 0 and 28) and the
// casting user use an item (the enchanting's end). XTest
// input reaches the dialogs through the GUI events, each one noted before
// the dialog manager hands it on. Everything goes at the end: the two
// dialogs, the script entries and the user with the game object.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <string>
#include <vector>

#include "client/characters/actor_lua_script.h"
#include "client/characters/character_script.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/hud/common/timed_dialogs.h"
#include "client/hud/common/wait_dialog.h"
#include "inventory_screen_fixture.h"
#include "item_use_screen_tables.h"
#include "orvix/engine/gui/gui_cell.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"
#include "zephrin/entity_fsm.h"
#include "zephrin/game_logic_script.h"

namespace inventory_screen {

using client::dialogs::CDlgEquip;
using client::hud::DlgWait;

// The scripts' side of a use and an equip.
inline constexpr const char* kUseScripts = R"(
ItemManager = {
  useItemCheckCD = function(user, item) return true end,
  getItemExtraBind = function(slot) return 0 end,
  getItemExtraIdentify = function(slot) return true end,
}
for _, name in ipairs({'moveItemToEquip', 'moveEquipToItem', 'delEquipItem', 'delItemExtra',
                       'moveItemExtra'}) do
  ItemManager[name] = function() end
end
STATE = STATE or {}
STATE.EntityFSM = STATE.EntityFSM or {}
STATE.EntityFSM[0] = {[2] = 2}
STATE.EntityFSM[28] = {[2] = 2, [5] = 5}
)";
inline constexpr const char* kUseScriptsGone =
    "ItemManager = nil STATE.EntityFSM[0] = nil STATE.EntityFSM[28] = nil collectgarbage()";

// The classes of the items and characters the scripts are handed (once per
// process: the script state lives as long as the program).
inline void RegisterUseScriptClasses() {
  static const bool registered = [] {
    lua_State* state = LuaManager::getInstance()->getCurrentState();
    orvix::script::regObjectScript(state);
    orvix::script::regMathTypes(state);
    zephrin::regGameLogicLua();
    client::characters::regActorLua();
    client::characters::regCharacterLua();
    return true;
  }();
  (void)registered;
}

// A GUI event as the dialogs got it.
struct SeenEvent {
  uint32_t type = 0;
  std::string widget;
  uint32_t data1 = 0;
  uint32_t data2 = 0;
  std::string source;  // the drag source of a drop
  const orvix::engine::CDlgBase* dialog = nullptr;
};

class ItemUseOnScreen : public InventoryOnScreen {
 protected:
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    std::vector<orvix::test::StyleGroupPlan> groups = InventoryOnScreen::styles();
    const std::string image = std::string(kFolder) + "/blocks.png";
    // The bar's ground yellow, its fill magenta.
    groups.push_back({"progressbar",
                      {{"default",
                        "normal",
                        image,
                        {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
                         StylePart("mousedown", "36,4,4,4"), StylePart("disable", "36,4,4,4"),
                         StylePart("bar", "52,4,4,4")}}}});
    return groups;
  }

  void SetUp() override {
    InventoryOnScreen::SetUp();
    if (HasFatalFailure()) return;
    folder_.write("equip.xml", EquipScreenLayout());
    folder_.write("wait.xml", WaitScreenLayout());
    RegisterUseScriptClasses();
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_NO_FATAL_FAILURE(runScript(kUseScripts));
    zephrin::EntityFSM& rule = zephrin::EntityFSM::getInstance();
    if (!rule.loaded()) rule.loadStateFSM();
    ASSERT_TRUE(rule.loaded());
    user_ = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
    game_->setUser(user_);
    CDlgEquip* equip = CDlgEquip::Instance();
    ASSERT_NE(equip, nullptr);
    equip->Show(true, false);
    client::hud::SetHudClock([this] { return hudNowMs_; });
  }

  void TearDown() override {
    client::hud::SetHudClock(nullptr);
    CDlgEquip::destroy();
    DlgWait::destroy();
    if (lua_ != nullptr) runScript(kUseScriptsGone);
    InventoryOnScreen::TearDown();
  }

  void runScript(const char* chunk) {
    ASSERT_EQ(luaL_dostring(lua_, chunk), 0) << lua_tostring(lua_, -1);
  }

  // The frame with the inventory, the equipment and the wait bar.
  void drawAll() {
    drawFrame("item");
    drawFrame("equip");
  }

  // The events of the frame, noted, then handed to the dialogs.
  void deliverNoting() {
    orvix::engine::GUIEvent event;
    while (orvix::engine::GUIManager::instance().takeEvent(&event)) {
      SeenEvent seen;
      seen.type = event.type;
      seen.widget = event.widget ? event.widget->GetObjectName() : "";
      seen.data1 = event.data1;
      seen.data2 = event.data2;
      seen.source = event.data1Widget ? event.data1Widget->GetObjectName() : "";
      seen.dialog = event.widget ? event.widget->getOwnerDialog() : nullptr;
      events_.push_back(seen);
      orvix::engine::CDlgMgr::instance().onGUIEvent(&event);
    }
  }
  // The one noted event of the type on the widget, with its first datum,
  // at the dialog.
  void expectOnly(uint32_t type, const char* widget, uint32_t data1,
                  const orvix::engine::CDlgBase* dialog) {
    const std::vector<SeenEvent> found = seen(type);
    ASSERT_EQ(found.size(), 1u) << "events of type " << type;
    EXPECT_EQ(found[0].widget, widget) << "event " << type;
    EXPECT_EQ(found[0].data1, data1) << "event " << type;
    EXPECT_EQ(found[0].dialog, dialog) << "event " << type;
  }
  // The noted events of the type.
  std::vector<SeenEvent> seen(uint32_t type) const {
    std::vector<SeenEvent> found;
    for (const SeenEvent& event : events_)
      if (event.type == type) found.push_back(event);
    return found;
  }

  // An XTest click of the X button (1 left, 3 right) at a point of the
  // window, its events handed on; the pointer rests after.
  void clickWith(unsigned int button, int x, int y) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(x, y));
    screen_.button(button, true);
    screen_.button(button, false);
    ASSERT_NO_FATAL_FAILURE(awaitRelease("the click"));
  }

  // An XTest drag with the left button from one point of the window to
  // another: the press, held past the drag delay, moves in steps (the
  // events of each handed on), and the release over the target.
  void dragFromTo(int fromX, int fromY, int toX, int toY) {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX, fromY));
    screen_.button(1, true);
    ASSERT_TRUE(pumpUntil([] {
      return orvix::engine::GUIManager::instance().getCapture() != nullptr;
    })) << "the press never arrived";
    deliverNoting();
    clock_.advance(orvix::engine::GUI_cell_data::kDragDelay + 1);
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
      ASSERT_NO_FATAL_FAILURE(movePointerTo(fromX + (toX - fromX) * step / kSteps,
                                            fromY + (toY - fromY) * step / kSteps));
      deliverNoting();
    }
    screen_.button(1, false);
    ASSERT_NO_FATAL_FAILURE(awaitRelease("the release"));
  }

  // Pumped until the button's release let the capture go and posted its
  // events; the events handed on and the pointer put to rest.
  void awaitRelease(const char* what) {
    ASSERT_TRUE(pumpUntil([] {
      return orvix::engine::GUIManager::instance().getCapture() == nullptr &&
             orvix::engine::GUIManager::instance().hasEvents();
    })) << what
        << " never arrived";
    deliverNoting();
    ASSERT_NO_FATAL_FAILURE(rest());
  }

  // The pointer on the inventory window's bottom right corner, over no
  // cell: a cell under it would show its hover picture over the icon (a
  // pointer moved off the window leaves the last hover standing).
  void rest() {
    ASSERT_NO_FATAL_FAILURE(movePointerTo(kWindowWidth - 4, kWindowHeight - 4));
    deliverNoting();
  }

  // A click selects the cell clicked, whose selection picture covers the
  // icon: the tests that read icons after input clear it first.
  static void clearSelections() {
    CDlgItem::Instance()->getCellGrid()->setSelect(-1);
    for (uint32_t position = 0; position < client::dialogs::kEquipPositions; ++position)
      if (orvix::engine::GUI_cell* cell = CDlgEquip::Instance()->equipCell(position))
        cell->setSelect(-1);
  }

  // The middle of an inventory cell and of an equipment cell.
  static int cellMiddleX(int cell) { return cellX(cell) + kCell / 2; }
  static int cellMiddleY(int cell) { return cellY(cell) + kCell / 2; }
  static int equipMiddleX(uint32_t position) { return equipCellX(position) + kCell / 2; }
  static int equipMiddleY(uint32_t position) { return equipCellY(position) + kCell / 2; }

  // The count corner's pixels of a cell (its lower right quarter).
  std::vector<Rgba> countCorner(int cell) {
    std::vector<Rgba> pixels;
    for (int y = cellY(cell) + kCell / 2; y < cellY(cell) + kCell; ++y)
      for (int x = cellX(cell) + kCell / 2; x < cellX(cell) + kCell; ++x)
        pixels.push_back(pixelAt(x, y));
    return pixels;
  }

  // The drawn wait bar's pixels near the colour, in its quarters from
  // first to first + quarters - 1 (0 to 3, left to right), and the number
  // of pixels of so many quarters.
  int barPixels(int first, int quarters, const Rgba& colour) {
    return count(kWaitLeft + kBarAt + first * kBarWidth / 4, kWaitTop + kBarAt,
                 quarters * kBarWidth / 4, kBarHeight, colour);
  }
  static int barArea(int quarters) { return quarters * kBarWidth / 4 * kBarHeight; }

  // The requests recorded, as bytes.
  std::vector<Bytes> requests() const {
    std::vector<Bytes> bytes;
    for (const auto& request : connection_.requests) bytes.push_back(request.bytes);
    return bytes;
  }

  lua_State* lua_ = nullptr;
  client::characters::CClientCharUser* user_ = nullptr;
  // The clock of the wait bar.
  uint32_t hudNowMs_ = 50000;
  std::vector<SeenEvent> events_;
};

}  // namespace inventory_screen
