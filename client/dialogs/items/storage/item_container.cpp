// The item container window: its cell, the stack it shows, the right
// click's take-out and the drop's put-in, its tooltip and the placing of
// a window beside another.
#include "client/dialogs/items/dlg_item_container.h"

#include <algorithm>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/items/dlg_item.h"
#include "items/inventory/container_take_out.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

constexpr int32_t kYellow[4] = {255, 255, 0, 255};
// Any page of the inventory.
constexpr uint32_t kAnyPage = 0xFFFFFFFF;

const zephrin::ItemInfoClient* typeOf(uint32_t id) {
  return cvdata::ItemDBClient::instance().getItemInfo(id);
}

}  // namespace

CDlgItemContainer::~CDlgItemContainer() = default;

bool CDlgItemContainer::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Sets up the window's single cell, index 0, which stands for the stack inside the container.
// Without it the window still works, but draws nothing.
void CDlgItemContainer::onInitDlg() {
  cell_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("fish.cell"));
  if (cell_) {
    cell_->setItemCount(1);
    cell_->setCanDrag(true);
    cell_->setAcceptDrag(true);
    cell_->setShowSelect(true);
    cell_->setSelect(-1);
    cell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, kYellow, -1);
  }
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// Looks the record up afresh from slot_ each time, so the window keeps no pointer that a change of
// the inventory could outdate. A non-null answer also proves that the inventory window exists,
// which takeOut and putIn rely on.
const zephrin::Item* CDlgItemContainer::containerItem() const {
  const CDlgItem* items = CDlgItem::existing();
  return items != nullptr && slot_ != kNone ? items->GetInvItem(slot_) : nullptr;
}

// The slot is remembered even when there is no cell to draw, since taking out and putting in
// depend on slot_ alone.
void CDlgItemContainer::setContainerItem(uint8_t slot) {
  slot_ = slot;
  if (!cell_) return;
  const zephrin::Item* record = containerItem();
  // A slot without an item and a container with nothing in it look the same: an empty cell.
  if (record == nullptr || record->nID == 0 || storedKey(*record) == 0) {
    cell_->removeItem(0);
    return;
  }
  // The icon is that of the held kind, not of the container, and the number is the held count.
  const cvdata::IconEntry& icon =
      cvdata::CIconRes::instance().GetIcon(typeOf(storedKey(*record))->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  cell_->setItem(icon.file.c_str(), iconRect, storedCount(*record), true, 0, noImage, 0);
}

// Puts the dialog's right edge at the reference's left edge, with the tops level. A 200 wide
// dialog beside x 500 lands at 300; beside x 150 it would be at -50 and is set to 0. It is shown
// even when it has no window to place.
void CDlgItemContainer::placeBeside(orvix::engine::CDlgBase& dialog, const int32_t reference[4]) {
  if (const orvix::engine::GUI_window* own = dialog.getWindow()) {
    const int32_t x = reference[0] - own->getWidth();
    dialog.SetPosition(x < 1 ? 0 : x, reference[1]);
  }
  dialog.Show(true, true);
}

// Asks to move part or all of the held stack to the first empty inventory slot. False means that
// nothing was sent.
bool CDlgItemContainer::takeOut() {
  const zephrin::Item* record = containerItem();
  if (record == nullptr || record->nID == 0 || storedCount(*record) == 0) return false;
  // existing() needs no null test here, because containerItem found its record through it.
  const uint8_t free = CDlgItem::existing()->getFirstEmpty(kAnyPage);
  if (free == kNone) return false;
  // The held kind's stack bounds one take-out.
  const uint16_t count = ContainerTakeOutCount(*record, "CDlgItemContainer::ProcessMsg", slot_);
  if (count == 0) return false;
  // The container's own inventory slot is the source of the move; the window's cell has no slot
  // number of its own.
  cvgame::msg::ItemMoveRequest move;
  move.from = slot_;
  move.to = free;
  move.count = count;
  return sendInventoryRequest(move);
}

// Asks to move an inventory item into the container. The container cannot be put into itself, and
// a slot locked by another request is refused with a hint.
bool CDlgItemContainer::putIn(uint8_t inventorySlot) {
  const zephrin::Item* record = containerItem();
  CDlgItem* items = CDlgItem::existing();
  if (record == nullptr || record->nID == 0 || inventorySlot == slot_) return false;
  const zephrin::Item* source = items->GetInvItem(inventorySlot);
  if (source == nullptr || source->nID == 0) return false;
  if (items->isInvItemLocked(inventorySlot)) {
    inventory_steps::hint("STRING_STALL_ITEM_USING");
    return false;
  }
  // An empty container passes any kind at this point. One with content takes only the same kind,
  // and only while its count is below the container type's functionId[1]: with a limit of 100, a
  // count of 99 passes and 100 does not.
  if (holdsContent(*record)) {
    if (static_cast<uint16_t>(source->nID) != storedKey(*record)) return false;
    if (storedCount(*record) >= typeOf(record->nID)->functionId[1]) return false;
  }
  cvgame::msg::ItemMoveRequest move;
  move.from = inventorySlot;
  move.to = slot_;
  move.count = source->wCountOrEndure;
  return sendInventoryRequest(move);
}

int32_t CDlgItemContainer::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  switch (event->type) {
    case orvix::engine::kEventClick: {
      const orvix::engine::GUI_window* window = getWindow();
      // The close button is the only click handled; selecting the cell is left to the grid.
      if (window == nullptr || event->widget.get() != window->getCloseButton().get()) return 0;
      Show(false, true);
      return 2;
    }
    // The widget is not checked, so a right click anywhere that reaches the window takes out.
    case orvix::engine::kEventRightClick: return takeOut() ? 2 : 0;
    case orvix::engine::kEventDrop: {
      CDlgItem* items = CDlgItem::existing();
      uint8_t code = 0;
      int32_t position = 0;
      // The drop's source must resolve to an inventory slot within range, which also makes the
      // later narrowing to a byte lossless. The target needs no lookup, as the window has a single
      // container to fill.
      if (items == nullptr ||
          !items->getWidgetLocation(event->data1Widget.get(),
                                    static_cast<int32_t>(event->data2 & 0xFF), code, position) ||
          code != kLocationInventory || position < 0 || position >= CDlgItem::kSlotCount)
        return 0;
      return putIn(static_cast<uint8_t>(position)) ? 2 : 0;
    }
    default: return 0;
  }
}

bool CDlgItemContainer::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  // The null test on control comes before the comparison, so a cell that was not bound can never
  // match and cell_ may be used below.
  if (control == nullptr || content == nullptr || control != cell_.get()) return false;
  const zephrin::Item* record = containerItem();
  if (record == nullptr || record->nID == 0 || storedKey(*record) == 0) return false;
  if (orvix::engine::GUI_cell_data* item = cell_->getItemAt(0)) item->getScreenRect(content->rect);
  // The held stack as an item of its own: a record of the held id alone.
  zephrin::Item held;
  // Clearing first keeps leftover memory out of the prompt, since only the id is set afterwards.
  held.clear();
  held.nID = storedKey(*record);
  cvdata::SuPromptLines lines(*content);
  // The count is passed separately because the made-up record carries none.
  return cvdata::ItemDBClient::instance().createItemPrompt(&held, &lines, 0, nullptr,
                                                           storedCount(*record));
}

// Shows the container of an inventory slot. The content is set before the visibility test, so with
// the window already open another container replaces the shown one and the window stays where it
// is.
void OpenItemContainer(uint8_t slot) {
  CDlgItemContainer* container = CDlgItemContainer::Instance();
  if (container == nullptr) return;
  container->setContainerItem(slot);
  if (CDlgItemContainer::isShow()) return;
  const CDlgItem* items = CDlgItem::existing();
  const orvix::engine::GUI_window* window = items != nullptr ? items->getWindow() : nullptr;
  // With no inventory window to stand beside, it opens at its current position.
  if (window == nullptr) {
    container->Show(true, true);
    return;
  }
  const int32_t beside[4] = {window->getX(), window->getY(), window->getWidth(),
                             window->getHeight()};
  CDlgItemContainer::placeBeside(*container, beside);
}

}  // namespace client::dialogs
