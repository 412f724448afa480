// Where a dragged item is dropped, the move and split requests inside the
// inventory and the split count's input box.
#include <luabind/luabind.hpp>

#include <cstdlib>
#include <memory>
#include <string>

#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "client/hud/common/input_box.h"
#include "inventory_requests.h"
#include "item_kinds.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_script.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_numbers.h"

namespace client::dialogs {

// Translates the widget under a dropped item into a location code and position, sends move
// requests and prepares the split box. The lookup takes the first match: this grid, the
// neighbours, the page boxes, the action bars and last the scripts. requestMoveItem and
// prepareSplit both store their arguments in pending_ before checking them, and
// onSplitNumberEntered later replaces only its count. No item record changes here; a requested
// move only takes the item out of its cell until the answer redraws it.
bool CDlgItem::getWidgetLocation(orvix::engine::Widget* widget, int32_t cell, uint8_t& code,
                                 int32_t& position) const {
  if (widget == nullptr) return false;
  if (widget == grid_.get()) {
    code = kLocationInventory;
    position = static_cast<int32_t>(page_) * kPageCells + cell;
    return true;
  }
  // A widget belongs to one dialog, so the other dialogs may be asked in
  // any order; those not built yet answer through their neighbour parts.
  if (Neighbours().locateItemWidget(widget, cell, code, position)) return true;
  for (int32_t page = 0; page < kPageCount; ++page) {
    if (widget != pageBoxes_[page].get()) continue;
    code = kLocationInventoryPage;
    position = page;
    return true;
  }
  for (int32_t bar = 1; bar <= hud::CDlgSpeedBar::kBars; ++bar) {
    const hud::CDlgSpeedBar* shown = hud::CDlgSpeedBar::bar(bar);
    if (shown == nullptr || shown->cellGrid() != widget) continue;
    code = kLocationActionBar;
    position = cell;
    return true;
  }
  return luaGetItemCellWidget(widget, code, position);
}

// Asks the scripts' Container.getItemCellWidget about widgets that nothing else has claimed. code
// and position are filled from the answer before its _bReturn is read, so they can change even
// when the result is false and count only when it is true.
bool CDlgItem::luaGetItemCellWidget(orvix::engine::Widget* widget, uint8_t& code,
                                    int32_t& position) const {
  return orvix::script::ScriptCallResult(
      "[CDlgItem::luaGetItemCellWidget] Container.getItemCellWidget", false, [&](lua_State* L) {
        LuaManager* manager = LuaManager::getInstance();
        const luabind::object table = manager->getGlobals()["Container"];
        // A missing table or function ends the lookup with false instead of a failed call.
        if (!manager->checkObjType(table, LUA_TTABLE, true, "Container")) return false;
        const luabind::object function = table["getItemCellWidget"];
        if (!manager->checkObjType(function, LUA_TFUNCTION, true, "Container.getItemCellWidget"))
          return false;
        const luabind::object answer = luabind::call_function<luabind::object>(
            function, luabind::object(L, orvix::engine::GUIWidget(widget)));
        if (luabind::type(answer) != LUA_TTABLE) return false;
        const luabind::object type = answer["_cType"];
        const luabind::object place = answer["_cPos"];
        const luabind::object result = answer["_bReturn"];
        if (luabind::type(type) == LUA_TNUMBER)
          code = static_cast<uint8_t>(ScriptInteger(luabind::object_cast<double>(type)));
        if (luabind::type(place) == LUA_TNUMBER)
          position = ScriptInteger(luabind::object_cast<double>(place));
        // Only a boolean true counts; a number or string in _bReturn gives false.
        return luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result);
      });
}

// Sends the request for a move between two inventory slots. Invalid, equal or empty slots end it
// silently, while a slot held by the open trade shows a hint. The records stay untouched until
// OnA2CItemMove applies the answer, where a count of 0 stands for the whole item.
void CDlgItem::requestMoveItem(uint8_t from, uint8_t to, uint16_t count) {
  pending_ = {from, to, kLocationInventory, kLocationInventory, count};
  if (!isValidInvSlot(from) || !isValidInvSlot(to) || from == to || items_[from].nID == 0) return;
  if (tradeHolds(from) || tradeHolds(to)) {
    cvdata::StringRes::instance().ShowHint("STRING_ITEM_USING");
    return;
  }
  // The answer's cell refresh shows the item again.
  const uint8_t cell = slotToPageCell(from);
  // With the source on another page there is no cell to clear.
  if (cell != kNone && grid_) grid_->removeItem(cell);
  cvgame::msg::ItemMoveRequest move;
  move.from = from;
  move.to = to;
  move.count = count;
  sendInventoryRequest(move);
}

namespace {

// The most the split's input box accepts for the record: the type's
// stack or use maximum, or a container's stored count; -1 when the record
// cannot be split by need pieces.
int32_t splitLimit(const zephrin::Item& item, const zephrin::ItemInfoBase& type, uint32_t need) {
  // A charged item or stack with fewer than need pieces falls through to -1: a stack of 3 with a
  // need of 5 cannot be split. Containers are not measured against need.
  if (isChargedKind(type) && item.numberOfUses() >= need) return type.wCountOrEndureMax;
  if (isStackableKind(type) && item.wCountOrEndure >= need) return type.wCountOrEndureMax;
  if (isContainerKind(type)) return storedCount(item);
  return -1;
}

}  // namespace

// Checks that the split can start, then opens the input box and hooks up the callbacks. False
// means the box was not touched. With show false the box is neither opened nor moved, but the
// callbacks are still installed.
bool CDlgItem::prepareSplit(uint8_t from, uint8_t to, uint8_t fromLocation, uint8_t toLocation,
                            uint32_t count, std::function<void()> onOk,
                            std::function<void()> onCancel, bool show) {
  pending_ = {from, to, fromLocation, toLocation, count};
  if (toLocation == kLocationBank) {
    // A split needs an empty target, in the bank as well as in the inventory.
    const zephrin::Item* banked = Neighbours().bankItem(to);
    if (banked != nullptr && banked->nID != 0) return false;
  }
  if (toLocation == kLocationInventory && occupied(to)) return false;
  // Only items lying in the inventory can be split from here.
  if (fromLocation != kLocationInventory || !isValidInvSlot(from)) return false;
  if (locks_[from] != 0) {
    cvdata::StringRes::instance().ShowHint("STRING_ITEM_LOCKED");
    return false;
  }
  const zephrin::Item& item = items_[from];
  // Without a count yet, two pieces are needed, so that one can go and one can stay.
  const int32_t limit = splitLimit(item, *typeOf(item), count != 0 ? count : 2);
  if (item.nID == 0 || limit < 0) return false;
  hud::CInputBox* box = hud::CInputBox::Instance();
  if (show)
    box->show(cvdata::StringRes::instance().getString("INPUT_SPLIT_NUMBER"), "1",
              orvix::engine::kEditModeNumber, limit, false, nullptr, nullptr, nullptr);
  // Installed after show, which is handed none of these callbacks.
  installSplitCallbacks(*box, std::move(onOk), std::move(onCancel));
  if (show) centreOnWindow(*box);
  return true;
}

// The box runs its close callback on every close, after the OK callback
// when the number was accepted; the cancel callback runs only without it.
void CDlgItem::installSplitCallbacks(hud::CInputBox& box, std::function<void()> onOk,
                                     std::function<void()> onCancel) {
  // With neither callback given, those already set on the box are left alone.
  if (!onOk && !onCancel) return;
  // Both callbacks share this flag, and they run after this function has returned, so it cannot be
  // a local variable.
  auto accepted = std::make_shared<bool>(false);
  box.setOkCallback([onOk = std::move(onOk), accepted] {
    *accepted = true;
    if (onOk) onOk();
  });
  box.setCloseCallback([onCancel = std::move(onCancel), accepted] {
    // An accepted number has set the flag by now, so the same split never runs both onOk and
    // onCancel.
    if (!*accepted && onCancel) onCancel();
  });
}

void CDlgItem::onSplitNumberEntered() {
  // atoi gives 0 for empty text or text without a leading number, so such input is dropped with
  // zero and negative numbers, and pending_ and the mouse operation stay as they were.
  const int32_t number = std::atoi(hud::CInputBox::Instance()->getText().c_str());
  if (number <= 0) return;
  pending_.count = static_cast<uint32_t>(number);
  if (cvgame::world::CGame* game = cvgame::world::currentGame())
    game->SetMouseOperation(kSplitMouseOperation, false);
}

bool CDlgItem::tradeHolds(uint8_t slot) {
  DialogNeighbours& neighbours = Neighbours();
  // The trade dialog is asked about the slot only while it is shown.
  return neighbours.tradeShown() && neighbours.tradeListsSlot(slot);
}

void CDlgItem::centreOnWindow(orvix::engine::CDlgBase& dialog) const {
  orvix::engine::GUI_window* own = getWindow();
  orvix::engine::GUI_window* other = dialog.getWindow();
  if (own == nullptr || other == nullptr) return;
  // Half the difference in size is added to this window's corner: at x 100 with width 400, a box
  // 200 wide goes to x 200. A box wider than this window sticks out equally on both sides.
  dialog.SetPosition(own->getX() + (own->getWidth() - other->getWidth()) / 2,
                     own->getY() + (own->getHeight() - other->getHeight()) / 2);
}

}  // namespace client::dialogs
