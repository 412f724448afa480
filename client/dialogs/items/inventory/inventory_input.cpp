// The inventory window's show and hide and its event routing: clicks,
// right clicks, drops, drags and items dropped on nothing.
#include <luabind/luabind.hpp>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/guide_event.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/hud/common/input_box.h"
#include "item_kinds.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// BeginnersGuide.onDlgItemShow(), each step checked under its label.
void tellGuideShown() {
  orvix::script::ScriptCall("[CDlgItem::Show]", [](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object guide = manager->getGlobals()["BeginnersGuide"];
    if (!manager->checkObjType(guide, LUA_TTABLE, true, "[CDlgItem::Show] - BeginnersGuide"))
      return;
    const luabind::object function = guide["onDlgItemShow"];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true,
                               "[CDlgItem::Show] - BeginnersGuide.onDlgItemShow"))
      return;
    luabind::call_function<void>(function);
  });
}

// The test goes by value, so any event kind numbered between the two ends counts as input, and
// ProcessMsg closes the open confirmations for it.
bool isInputEvent(uint32_t type) {
  return type >= orvix::engine::kEventClick && type <= orvix::engine::kEventDragReleased;
}

}  // namespace

void CDlgItem::Show(bool show, bool withSound) {
  // A hidden inventory must not leave its input box behind: ProcessMsg answers every event by
  // raising that box for as long as it is shown.
  if (!show) {
    if (hud::CInputBox::isShow()) hud::CInputBox::hide();
    if (Neighbours().containerShown()) Neighbours().hideContainer();
  }
  if (stall_) stall_->setEnable(true);
  if (give_) give_->setEnable(true);
  if (show) {
    // Setting the current page again brings the grid up to date before the window appears; page_
    // itself keeps its value from one showing to the next.
    setPage(page_);
    updateStallButton();
    tellGuideShown();
  } else {
    TellGuideEvent("DLG_ITEM_SHOWFALSE");
  }
  // The base class acts last, so the guide has heard of the change before the window itself is
  // shown or hidden.
  CDlgBase::Show(show, withSound);
  OnResize(true);
}

int32_t CDlgItem::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  // The input box waits for its answer: every event only raises it.
  if (hud::CInputBox::isShow()) {
    hud::CInputBox::existing()->bringToFront();
    // 2 tells the caller that the event was taken, 0 that this window had no use for it.
    return 2;
  }
  // Old confirmations close before the event is routed, so a box that the event's own handling
  // opens is not hit by this closing.
  if (isInputEvent(event->type)) {
    tryCloseEnsureGUI();
    Neighbours().npcShopCloseSellConfirm();
  }
  const bool onGrid = grid_ && event->widget.get() == grid_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDoubleClick: return onRightClick(*event);
    // Only a result of 2 counts as taken; whatever else the drop returns is passed on as 0.
    case orvix::engine::kEventDrop: return dispatchItemDrop(event) == 2 ? 2 : 0;
    case orvix::engine::kEventDragStart:
    case orvix::engine::kEventDragReleased:
      if (!onGrid) return 0;
      onDragStart(static_cast<int32_t>(event->data1),
                  event->type == orvix::engine::kEventDragStart);
      return 2;
    case orvix::engine::kEventDragNowhere:
      if (!onGrid) return 0;
      // The low byte of data2 is the cell within the page, so 0x0205 means cell 5, and on page 1
      // the slot is kPageCells + 5. DropItem checks the range and the record itself.
      DropItem(static_cast<int32_t>(page_) * kPageCells +
               static_cast<int32_t>(event->data2 & 0xFF));
      return 2;
    default: return 0;
  }
}

// A drag from a cell tells the guide and marks the equipment cell of an
// equipment item's natural position while it lasts.
void CDlgItem::onDragStart(int32_t cell, bool starting) {
  // A cell without a slot leaves the record null, and an empty cell has item id 0; both end here
  // without telling the guide or marking anything.
  const uint8_t slot = getSlotByCellPos(cell);
  const zephrin::Item* record = slot != kNone ? GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  if (starting) TellGuideEvent("DLG_ITEM_DRAGE", *record);
  const zephrin::ItemInfoClient* type = typeOf(*record);
  if (!isEquipmentKind(*type)) return;
  // A negative position means the type has no equipment cell to mark.
  const int8_t position = zephrin::getEquipSlot(type->nType);
  CDlgEquip* equipment = CDlgEquip::existing();
  if (position < 0 || equipment == nullptr) return;
  // The flag is passed straight on: true marks the cell at the start of the drag, false unmarks it
  // on release. Nothing is stored between the two events, so the release works out the position
  // again from the record.
  equipment->selectEquipCell(static_cast<uint32_t>(position), starting);
}

}  // namespace client::dialogs
