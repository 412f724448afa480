// The equipment panel's events: a right or double click on a cell takes
// its item off, an inventory item dropped on a cell or elsewhere on the
// dialog is equipped, a set box asks for its set, and a left click on a
// cell acts by the game's mouse operation, then links the item into the
// chat input while Ctrl is held. And the repair of a record with a
// repair item.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "client/view/my_view.h"
#include "equip_rules.h"
#include "equip_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

// The view's key codes of the two Ctrl keys.
constexpr uint32_t kLeftCtrl = 117;
constexpr uint32_t kRightCtrl = 118;
// The modes above this one go to the scripts' mouse-operation event.
constexpr int32_t kLastNativeMouseOperation = 32;
// The chat link's slot type of an equipment position.
constexpr uint8_t kLinkEquipment = 0;
// The item table's repair limit that means "never repaired".
constexpr uint32_t kNoRepairLimit = 65535;

bool ctrlHeld() {
  client::view::MyView* view = client::view::GetMainView();
  return view != nullptr && (view->isKeyPressed(kLeftCtrl) || view->isKeyPressed(kRightCtrl));
}

int32_t mouseOperation() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getMouseOperation() : 0;
}

// LuaMouseOperationEvent(1, 6, mode, position) for a scripted mode.
void scriptMouseOperation(int32_t mode, uint32_t position) {
  if (mode <= kLastNativeMouseOperation) return;
  orvix::script::ScriptCall("CDlgEquip::ProcessMsg", [&](lua_State*) {
    luabind::object handler;
    if (!LuaManager::getInstance()->getLuaObj(handler, "LuaMouseOperationEvent", LUA_TFUNCTION))
      return;
    luabind::call_function<void>(handler, 1, 6, mode, static_cast<int32_t>(position));
  });
}

bool fromInventory(const orvix::engine::GUIEvent& event) {
  const CDlgItem* items = CDlgItem::existing();
  return items != nullptr && event.data1Widget && event.data1Widget.get() == items->getCellGrid();
}

}  // namespace

int32_t CDlgEquip::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (CGroupDialog::ProcessMsg(event) == 2) return 2;
  if (event == nullptr || !event->widget) return 0;
  if (const int32_t panel = processPanelEvent(*event); panel >= 0) return panel;
  const orvix::engine::Widget* widget = event->widget.get();
  const uint32_t position = isDragFromEquip(widget);
  switch (event->type) {
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDoubleClick:
      if (position == kNoEquipIndex) return 0;
      Unequip(static_cast<uint8_t>(position), kNoEquipIndex, false);
      return 2;
    case orvix::engine::kEventDrop:
      if (!fromInventory(*event)) return 0;
      dropFromInventory(*event, position == kNoEquipIndex ? -1 : static_cast<int32_t>(position));
      return 2;
    case orvix::engine::kEventClick:
      setTitleListShownFor(widget);
      for (uint32_t set = 0; set < 2; ++set) {
        if (setBox(set) != widget) continue;
        // The boxes show the shown set until the server switches it.
        for (uint32_t box = 0; box < 2; ++box) setBox(box)->setChecked(box == shownSet());
        if (set != shownSet()) requestSwitchEquipSet(static_cast<uint8_t>(set));
        return 2;
      }
      return position != kNoEquipIndex ? onLeftClickCell(position) : 0;
    default: return 0;
  }
}

void CDlgEquip::dropFromInventory(const orvix::engine::GUIEvent& event, int32_t position) {
  const CDlgItem* items = CDlgItem::existing();
  const uint32_t cell = event.data2 & 0xFFFFu;
  if (cell >= static_cast<uint32_t>(CDlgItem::kPageCells)) return;
  const uint32_t slot = items->currentPage() * CDlgItem::kPageCells + cell;
  if (slot >= static_cast<uint32_t>(CDlgItem::kSlotCount)) return;
  if (position >= 0) {
    sendEquipMsg(static_cast<uint8_t>(slot), static_cast<uint8_t>(position));
    return;
  }
  // Dropped beside the cells: the item goes where its type says.
  clearCellSelections();
  sendEquipMsg(static_cast<uint8_t>(slot), kNoEquipIndex);
}

int32_t CDlgEquip::onLeftClickCell(uint32_t position) {
  const int32_t mode = mouseOperation();
  CDlgItem* items = CDlgItem::Instance();
  client::characters::CClientCharUser* user = inventory_steps::user();
  switch (mode) {
    case kMouseRepairAtShop: Neighbours().npcShopFixEquip(position); break;
    case kMouseRepairWithItem: fixEquipByItem(position); break;
    case kMouseEnchant: items->startEnchant(CDlgItem::kTargetEquipment, position); break;
    case kMouseIdentify:
    case kMouseBindFree:
      items->sendUseItemPacket(CDlgItem::kTargetEquipment, user, position, 1);
      break;
    case kMouseUseItemOn:
      if (user != nullptr && user->_bBattling != 0)
        equip_services::ShowHint("EQUIP_ADD_CANNOT_IN_BATTLING");
      else
        items->sendUseItemPacket(CDlgItem::kTargetEquipment, user, position, 1);
      return 2;
    default: scriptMouseOperation(mode, position); break;
  }
  DialogNeighbours& neighbours = Neighbours();
  if (ctrlHeld() && neighbours.chatHaveFocus())
    neighbours.chatAddItemLink(kLinkEquipment, position);
  return 2;
}

void CDlgEquip::fixEquipByItem(uint32_t position) {
  if (position >= kEquipPositions) return;
  const uint32_t index = shownSet() * kEquipPositions + position;
  const zephrin::Item& record = m_aEquip[index];
  if (record.nID == 0) return;
  const zephrin::ItemInfoClient& type = equip_rules::typeOf(record.nID);
  if ((type.nType & equip_rules::kRepairableBits) == 0) {
    equip_services::ShowHint("STRING_CANNOT_FIX");
    return;
  }
  if (type.wCountOrEndureMax >= kNoRepairLimit || record.wCountOrEndure == record.wCurrEndureMax)
    return;
  if (CDlgItem* items = CDlgItem::Instance())
    items->sendUseItemPacket(CDlgItem::kTargetEquipment, inventory_steps::user(),
                             static_cast<int32_t>(index), 1);
}

}  // namespace client::dialogs
