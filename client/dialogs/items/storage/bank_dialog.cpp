// The bank's model: creation and binding, the room and its pages, the
// cells, the locks, the times and the emptying on leaving the world.
#include <algorithm>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/paged_slots.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_checkbox;

namespace {

constexpr int32_t kYellow[4] = {255, 255, 0, 255};

const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

}  // namespace

CDlgBank::~CDlgBank() = default;

bool CDlgBank::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binds the controls by the names in the layout, bank.checkbox.0 onwards. One that is missing or
// of another type stays null, which is why later code tests the boxes and the grid before use.
void CDlgBank::onInitDlg() {
  for (int32_t page = 0; page < kPageCount; ++page) {
    const std::string name = "bank.checkbox." + std::to_string(page);
    pageBoxes_[page] = dynamic_cast<GUI_checkbox*>(findCtrl(name.c_str()));
    if (!pageBoxes_[page]) continue;
    pageBoxes_[page]->setChecked(page == 0);
    pageBoxes_[page]->setAcceptDrag(true);
    if (page == 0) pageBoxes_[page]->bringToFront();
  }
  grid_ = dynamic_cast<GUI_cell*>(findCtrl("bank.cell.item"));
  if (grid_) {
    grid_->setCanDrag(true);
    grid_->setAcceptDrag(true);
    grid_->setItemColor(GUI_cell::kCornerRT, kYellow, -1);
  }
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// ---- room and pages ----

int32_t CDlgBank::getRoomCount() {
  // The room is worked out on each call and not stored, so a changed VIP value counts from the
  // next call. updatePages has to run for the page boxes to follow.
  return PagedRoom(static_cast<uint32_t>(Neighbours().vipValue(kVipBankRoom)), kBaseRoom,
                   kSlotCount);
}

// A slot must lie inside both the array and the current room; the array can be larger than the
// room.
bool CDlgBank::isUsableSlot(int32_t slot) {
  return slot >= 0 && slot < kSlotCount && slot < getRoomCount();
}

// Null means the slot is outside the room. An empty slot inside it still gives a record, with nID
// 0, so callers have to test both.
zephrin::Item* CDlgBank::GetBankItem(uint8_t slot) {
  return isUsableSlot(slot) ? &items_[slot] : nullptr;
}

const zephrin::Item* CDlgBank::GetBankItem(uint8_t slot) const {
  return isUsableSlot(slot) ? &items_[slot] : nullptr;
}

// Page -1 searches the whole room and a valid page only its own cells; any other number finds
// nothing. Page 1 covers kPageCells up to 2 * kPageCells, cut off at the room's end, so a page
// wholly beyond the room gives -1.
int32_t CDlgBank::findFreeSlot(int32_t page) const {
  int32_t first = 0;
  int32_t end = getRoomCount();
  if (page >= 0) {
    if (page >= kPageCount) return -1;
    first = page * kPageCells;
    end = std::min(end, first + kPageCells);
  } else if (page != -1) {
    return -1;
  }
  for (int32_t slot = first; slot < end; ++slot)
    if (items_[slot].nID == 0) return slot;
  return -1;
}

// Page 0 reports a full page whatever the room is. Later pages get what is left: with a room of
// kPageCells + 10, page 1 has 10 cells and page 2 has none.
int32_t CDlgBank::getPageCellCount(int32_t page) {
  if (page < 0 || page >= kPageCount) return 0;
  if (page == 0) return kPageCells;
  return std::clamp(getRoomCount() - page * kPageCells, 0, kPageCells);
}

GUI_checkbox* CDlgBank::pageBox(int32_t page) const {
  return page >= 0 && page < kPageCount ? pageBoxes_[page].get() : nullptr;
}

// refreshSlotCell and setBankItemLock compare the result of slotToPageCell with kNone, so the two
// constants must stay equal.
static_assert(CDlgBank::kNone == kNoPageCell);

uint8_t CDlgBank::slotToPageCell(int32_t slot) const {
  return SlotToPageCell(slot, page_, kPageCells);
}

// page_ is set first because updateCell and the slot arithmetic read it. The cell count must be
// set before the cells are filled, and the selection is dropped at the end since it belonged to
// the former page.
void CDlgBank::showPage(uint32_t page) {
  if (page >= static_cast<uint32_t>(kPageCount)) return;
  page_ = page;
  if (grid_) grid_->clearItems();
  for (uint32_t box = 0; box < static_cast<uint32_t>(kPageCount); ++box) {
    if (!pageBoxes_[box]) continue;
    pageBoxes_[box]->setChecked(box == page);
    if (box == page) pageBoxes_[box]->bringToFront();
  }
  if (grid_) grid_->setItemCount(getPageCellCount(static_cast<int32_t>(page)));
  for (int32_t cell = 0; cell < kPageCells; ++cell) updateCell(cell);
  if (grid_) grid_->setSelect(-1);
}

void CDlgBank::updatePages() {
  for (int32_t page = 1; page < kPageCount; ++page)
    if (pageBoxes_[page]) pageBoxes_[page]->setEnable(getPageCellCount(page) > 0);
  // If the open page has lost all its cells, the view goes back to page 0, which is never
  // disabled.
  showPage(getPageCellCount(static_cast<int32_t>(page_)) > 0 ? page_ : 0);
}

void CDlgBank::refreshSlotCell(int32_t slot) {
  const uint8_t cell = slotToPageCell(slot);
  if (cell != kNone) updateCell(cell);
}

void CDlgBank::updateCell(int32_t cell) {
  // Cells beyond the page's count are ignored, so showPage can run over all kPageCells even on a
  // shorter last page.
  if (!grid_ || cell < 0 || cell >= getPageCellCount(static_cast<int32_t>(page_))) return;
  const int32_t slot = cell + static_cast<int32_t>(page_) * kPageCells;
  const zephrin::Item& item = items_[slot];
  if (item.nID == 0) {
    grid_->removeItem(cell);
    grid_->unlockItem(cell);
    // An emptied cell must not stay selected.
    if (grid_->getSelect() == cell) grid_->setSelect(-1);
    return;
  }
  const zephrin::ItemInfoClient* type = typeOf(item);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  const ItemNumber number = storedNumber(item, *type);
  grid_->setItem(icon.file.c_str(), iconRect, number.value, number.shown, cell, noImage, 0);
  grid_->setItemTextRT(
      cell, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
  // After the item: setting an item clears its lock sign.
  if (locks_[slot] != 0)
    grid_->lockItem(cell, true);
  else
    grid_->unlockItem(cell);
}

// ---- locks, times, emptying ----

void CDlgBank::setBankItemLock(uint8_t slot, bool locked) {
  // The bound is the whole array and not the room, so a lock can be set or lifted on a slot that
  // is not usable at present.
  if (slot >= kSlotCount) return;
  locks_[slot] = locked ? 1 : 0;
  // A lock on a slot of another page is only recorded; updateCell draws it when that page is
  // shown.
  const uint8_t cell = slotToPageCell(slot);
  if (!grid_ || cell == kNone) return;
  if (locked)
    grid_->lockItem(cell, true);
  else
    grid_->unlockItem(cell);
}

void CDlgBank::clearItems() {
  // Locks and the pending deposit go together with the records, or a later item in the same slot
  // would appear locked. The open page and the page boxes stay as they are.
  for (zephrin::Item& item : items_) item.clear();
  locks_.fill(0);
  pending_ = PendingDeposit{};
  if (grid_) {
    grid_->clearItems();
    grid_->unlockAll();
  }
}

void CDlgBank::setItemTime(uint8_t slot, int32_t time) {
  zephrin::Item* item = GetBankItem(slot);
  if (item == nullptr) return;
  // A newly set time starts running, so a former freeze is lifted. updateFrame renews the tooltip
  // of an item whose time is set and not frozen.
  item->bFreeze = false;
  item->nTime = time;
  setPromptDirty(true);
}

void CDlgBank::hide() {
  if (CDlgBank* bank = existing()) bank->Show(false, true);
}

}  // namespace client::dialogs
