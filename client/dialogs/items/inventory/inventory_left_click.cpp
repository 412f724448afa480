// The inventory window's left click: the close button, the cell grid in
// each mouse operation (with the selection, the chat link and the split),
// the stall, give and split buttons, the page boxes, and signing.
#include <luabind/luabind.hpp>

#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/held_keys.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/hud/common/input_box.h"
#include "inventory_input_steps.h"
#include "inventory_message_steps.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

using namespace input_steps;

// The scripts' mouse operations lie above this one.
constexpr int32_t kLastOwnMouseOperation = 32;
// What LuaMouseOperationEvent is told of a click on an inventory slot.
constexpr int32_t kScriptClickSource = 1;
constexpr int32_t kScriptTargetInventory = 4;
// The chat link's kind of an inventory item.
constexpr uint8_t kLinkInventory = 1;

using inventory_steps::hint;
// The pointer comes straight from the string table, so a caller that needs several texts at once
// must copy each one first, as startSigning does.
const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// A click in a scripts' mouse operation goes to LuaMouseOperationEvent.
void scriptMouseOperation(int32_t mode, uint8_t slot) {
  // Modes up to and including 32 stop here, among them 0 for no mode; 33 is the first that reaches
  // the script.
  if (mode <= kLastOwnMouseOperation) return;
  orvix::script::ScriptCall("CGame::LuaControlMouseOperation", [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object function = manager->getGlobals()["LuaMouseOperationEvent"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, "LuaMouseOperationEvent")) return;
    luabind::call_function<void>(function, kScriptClickSource, kScriptTargetInventory, mode,
                                 int32_t{slot});
  });
}

}  // namespace

int32_t CDlgItem::onClick(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* control = event.widget.get();
  // This must precede the comparisons below: a control the window does not have is also null and
  // would match an event without a widget.
  if (control == nullptr) return 0;
  if (getWindow() != nullptr && control == getWindow()->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  if (control == grid_.get()) return onGridClick(event);
  if (control == stall_.get()) {
    // A user already keeping a stall gets the stall window without further conditions; otherwise
    // there must be a user and the stall must be able to open. The click counts as taken either
    // way.
    if (userInStallState() || (inventory_steps::user() != nullptr && Neighbours().stallCanOpen()))
      Neighbours().showStall();
    return 2;
  }
  if (control == give_.get()) {
    const client::characters::CClientCharUser* user = inventory_steps::user();
    if (user == nullptr) return 2;
    if (user->isDead())
      hint("CAN_NOT_GIVE_WHEN_DEAD");
    else
      setMouseOperation(kGiveMouseOperation, true);
    return 2;
  }
  if (control == split_.get()) {
    // The button only sets the mode. The split itself starts with the next grid click, which
    // reaches openSplit through clickInMouseOperation.
    setMouseOperation(kSplitButtonMouseOperation, false);
    return 2;
  }
  for (uint32_t page = 0; page < static_cast<uint32_t>(kPageCount); ++page) {
    if (control != pageBoxes_[page].get()) continue;
    setPage(page);
    return 2;
  }
  return 0;
}

int32_t CDlgItem::onGridClick(const orvix::engine::GUIEvent& event) {
  const int32_t mode = mouseOperation();
  // This mode is handled before the slot lookup because placeSplit finds its target from the click
  // point, not from data1.
  if (mode == kSplitMouseOperation) {
    placeSplit(event);
    return 2;
  }
  const int32_t cell = static_cast<int32_t>(event.data1);
  const uint8_t slot = getSlotByCellPos(cell);
  // Modes act on real slots only. A true result ends the click here; false lets it go on and
  // select the cell as well.
  if (slot != kNone && clickInMouseOperation(mode, slot)) return 2;
  // Passing -1 clears the selection when the cell has no slot behind it.
  selectCell(slot != kNone ? cell : -1);
  return 2;
}

// Returns true when the mode uses up the click, false when the cell should still be selected
// afterwards. The default also takes mode 0, which scriptMouseOperation ignores, so a plain click
// ends up as a selection.
bool CDlgItem::clickInMouseOperation(int32_t mode, uint8_t slot) {
  switch (mode) {
    case kRepairMouseOperation: Neighbours().npcShopFixItem(slot); return false;
    case kRepairUseMouseOperation: useRepairItemOn(slot); return false;
    case kEnchantMouseOperation: startEnchant(kTargetInventoryItem, slot); return true;
    case kIdentifyMouseOperation:
    case kBindFreeMouseOperation:
      sendUseItemPacket(kTargetInventoryItem, inventory_steps::user(), slot, 1);
      return true;
    case kPickTargetMouseOperation:
      // The mode ends only if the packet was sent; after a refusal the player can go on and pick
      // another target.
      if (sendUseItemPacket(kTargetInventoryItem, inventory_steps::user(), slot, 1))
        setMouseOperation(0, true);
      return true;
    case kSignMouseOperation: startSigning(slot); return true;
    case kSplitButtonMouseOperation:
      openSplit(slot);
      // Ending the mode at once makes one press of the button good for one split.
      setMouseOperation(0, true);
      return false;
    default: scriptMouseOperation(mode, slot); return false;
  }
}

// Mouse operation 29: the stack waiting since the split's number goes to
// the cell under the click point.
void CDlgItem::placeSplit(const orvix::engine::GUIEvent& event) {
  int32_t rect[4] = {};
  grid_->getScreenRect(rect);
  // The hit test wants a point relative to the grid: with the grid's left edge at 200, a click at
  // x 250 is tested as 50.
  const int32_t cell = grid_->hitTest(orvix::engine::PositionX(event.data2) - rect[0],
                                      orvix::engine::PositionY(event.data2) - rect[1]);
  const uint8_t target = getSlotByCellPos(cell);
  // Check and request both work from this copy, so they see the same source and count whatever
  // happens to pending_ in between.
  const Pending waiting = pending_;
  if (prepareSplit(waiting.fromSlot, target, kLocationInventory, kLocationInventory, waiting.count,
                   nullptr, nullptr, false))
    requestMoveItem(waiting.fromSlot, target, static_cast<uint16_t>(waiting.count));
  // The mode and the waiting stack are cleared whether or not the move was requested, so a click
  // on an unsuitable target drops the split.
  setMouseOperation(0, true);
  pending_.fromSlot = kNone;
  pending_.count = 0;
}

// The cell becomes the selection; Ctrl with the chat input focused links
// the item, Shift alone opens its split.
void CDlgItem::selectCell(int32_t cell) {
  grid_->setSelect(cell);
  if (cell < 0) return;
  const uint8_t slot = getSlotByCellPos(cell);
  // Holding Ctrl rules out the split even when the chat has no focus, so Ctrl with Shift only
  // selects the cell, or links it if the chat is focused.
  const bool ctrl = ctrlHeld();
  if (ctrl && Neighbours().chatHaveFocus()) Neighbours().chatAddItemLink(kLinkInventory, slot);
  if (!ctrl && shiftHeld()) openSplit(slot);
}

void CDlgItem::openSplit(uint8_t slot) {
  // Target kNone and count 0 stand for what is not known yet: the count comes from the number box
  // and the target from a later click in placeSplit. If the split is refused, pending_ is reset so
  // that no earlier stack stays waiting.
  if (!prepareSplit(
          slot, kNone, kLocationInventory, kLocationInventory, 0,
          [] {
            if (CDlgItem* items = CDlgItem::existing()) items->onSplitNumberEntered();
          },
          nullptr, true))
    pending_ = Pending{};
}

void CDlgItem::startSigning(uint8_t slot) {
  const zephrin::Item* record = GetInvItem(slot);
  // A refusal clears the pending slot as well as the mode, so a slot from an earlier signing
  // cannot be used by mistake.
  if (record == nullptr || record->nID == 0 || !isItemCanSigned(slot)) {
    hint("STRING_ITEM_CANT_SIGN");
    setPendingSignSlot(kNone);
    setMouseOperation(0, true);
    return;
  }
  // The slot is kept on the inventory because the answer arrives after this method has returned
  // and useOnSignTarget is given no slot.
  setPendingSignSlot(slot);
  hud::CInputBox* box = hud::CInputBox::Instance();
  // Copied one by one: the table hands missing keys out of one buffer.
  const std::string prompt = text("STRING_SIGN_ITEM_INFO");
  const std::string ok = text("STRING_OK");
  const std::string cancel = text("STRING_CANCEL");
  const std::string error = text("STRING_SIGN_LENGTH_ERROR");
  box->show(prompt.c_str(), "", orvix::engine::kEditModeNormal, static_cast<int32_t>(kUseTextMax),
            false, ok.c_str(), cancel.c_str(), error.c_str());
  // Both callbacks look for the inventory when they run, so an answer that comes after it is gone
  // does nothing.
  installSplitCallbacks(
      *box,
      [] {
        if (CDlgItem* items = CDlgItem::existing()) items->useOnSignTarget();
      },
      [] {
        if (CDlgItem* items = CDlgItem::existing()) items->clearPendingByte();
      });
  // The mode ends as soon as the box is open, not when it is answered; from then on the pending
  // slot alone carries the signing.
  setMouseOperation(0, true);
}

}  // namespace client::dialogs
