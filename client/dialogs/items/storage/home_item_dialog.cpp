// The home's item store: binding, pages, cells, input, showing and
// tooltips.
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/items/dlg_home_item.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/home_storage_services.h"
#include "client/dialogs/items/paged_slots.h"
#include "client/game/home/client_home.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_checkbox;

namespace {

// Colours are given as red, green, blue and alpha, each from 0 to 255.
constexpr int32_t kYellow[4] = {255, 255, 0, 255};
constexpr int32_t kGreen[4] = {0, 255, 0, 255};

// Null when there is no home object. An existing record may still be an empty slot, which has nID
// 0, so callers test both.
zephrin::Item* homeRecord(int32_t slot) {
  cvgame::home::ClientHome* home = StorageHome();
  return home != nullptr ? home->getItem(slot) : nullptr;
}

}  // namespace

CDlgHomeItem::~CDlgHomeItem() = default;

bool CDlgHomeItem::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binds the controls by their layout names. A control that is missing or of another type gives
// null, which is why the rest of the class tests a box or the grid before using it.
void CDlgHomeItem::onInitDlg() {
  for (int32_t page = 0; page < kPageCount; ++page) {
    const std::string name = "home_bank.checkbox." + std::to_string(page);
    pageBoxes_[page] = dynamic_cast<GUI_checkbox*>(findCtrl(name.c_str()));
    if (!pageBoxes_[page]) continue;
    pageBoxes_[page]->setChecked(page == 0);
    // The boxes take drops as well as clicks: the home's widget locator reports them as page
    // targets.
    pageBoxes_[page]->setAcceptDrag(true);
  }
  grid_ = dynamic_cast<GUI_cell*>(findCtrl("home_bank.cell.item"));
  if (grid_) {
    grid_->setCanDrag(true);
    grid_->setAcceptDrag(true);
    grid_->setItemColor(GUI_cell::kCornerRT, kYellow, -1);
  }
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// ---- pages and cells ----

uint8_t CDlgHomeItem::slotToPageCell(int32_t slot) const {
  // Turns a home slot into a cell of the shown page. HomePortRefreshItemCell skips the refresh
  // when the answer is kNone.
  return SlotToPageCell(slot, page_, kPageCells);
}

int32_t CDlgHomeItem::findFreeSlot(int32_t /*page*/) const { return -1; }

// Null for a page out of range as well as for a box the layout lacks.
GUI_checkbox* CDlgHomeItem::pageBox(int32_t page) const {
  return page >= 0 && page < kPageCount ? pageBoxes_[page].get() : nullptr;
}

// Switches to a page and redraws it. The parameter is unsigned, so a negative number cast to it
// becomes huge and is refused by the same range test.
void CDlgHomeItem::showPage(uint32_t page) {
  if (page >= static_cast<uint32_t>(kPageCount)) return;
  page_ = page;
  // This is what empties the grid for pages after the first: updateCell returns early for them, so
  // without it the previous page's items would stay visible.
  if (grid_) grid_->clearItems();
  for (uint32_t box = 0; box < static_cast<uint32_t>(kPageCount); ++box) {
    if (!pageBoxes_[box]) continue;
    pageBoxes_[box]->setChecked(box == page);
    if (box == page) pageBoxes_[box]->bringToFront();
  }
  // The page's 30 cells: a grid of no cells would show none of them.
  if (grid_) grid_->setItemCount(kPageCells);
  // Comes after page_ and the cell count are set, as updateCell reads page_ and writes into the
  // grid's cells.
  for (int32_t cell = 0; cell < kPageCells; ++cell) updateCell(cell);
}

// Redraws one cell from the home's record. Only page 0 is drawn, and there the cell number equals
// the home slot, so homeRecord takes it without a page offset.
void CDlgHomeItem::updateCell(int32_t cell) {
  if (!grid_ || page_ != 0 || cell < 0 || cell >= kPageCells) return;
  // Done before the record is looked at, so a refresh ends the cell's lock whether the slot now
  // holds an item or is empty.
  grid_->unlockItem(cell);
  const zephrin::Item* item = homeRecord(cell);
  if (item == nullptr || item->nID == 0) {
    grid_->removeItem(cell);
    // Emptying any cell drops the grid's selection, even if another cell was the selected one.
    grid_->setSelect(-1);
    return;
  }
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item->nID);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  const ItemNumber number = storedNumber(*item, *type);
  grid_->setItem(icon.file.c_str(), iconRect, number.value, number.shown, cell, noImage, 0);
  grid_->setItemTextRT(
      cell, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
  // A charged item whose record's maximum is 1 shows no amount; its
  // right-top corner turns green.
  if (isChargedKind(*type) && item->wCurrEndureMax == 1)
    grid_->setItemColor(GUI_cell::kCornerRT, kGreen, cell);
}

// ---- the inventory's way in ----

void CDlgHomeItem::depositItem(uint8_t inventorySlot, uint8_t /*homeSlot*/) {
  if (FindHomeKeySlot() < 0) return;
  const CDlgItem* items = CDlgItem::Instance();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(inventorySlot) : nullptr;
  if (record != nullptr && record->nID != 0) inventory_steps::hint("STRING_BANK_FULL");
}

void CDlgHomeItem::withdrawItem(uint8_t /*homeSlot*/, uint8_t /*inventorySlot*/) {
  FindHomeKeySlot();
}

// ---- input ----

int32_t CDlgHomeItem::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const bool onGrid = grid_ && event->widget.get() == grid_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick: {
      if (!onGrid) return 0;
      const auto cell = static_cast<int32_t>(event->data1);
      // Cells count within the page, so the page's offset is added: with 30 cells a page, cell 4
      // of page 1 is slot 34.
      withdrawItem(static_cast<uint8_t>(static_cast<int32_t>(page_) * kPageCells + cell), kNone);
      return 2;
    }
    case orvix::engine::kEventDrop: {
      // Drops go through the inventory's router, which is shared by the item windows; only its
      // answer 2 counts as handled here.
      CDlgItem* items = CDlgItem::Instance();
      return items != nullptr && items->dispatchItemDrop(event) == 2 ? 2 : 0;
    }
    default: return 0;
  }
}

int32_t CDlgHomeItem::onClick(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  for (int32_t page = 0; page < kPageCount; ++page) {
    if (!pageBoxes_[page] || widget != pageBoxes_[page].get()) continue;
    showPage(static_cast<uint32_t>(page));
    return 2;
  }
  if (grid_ && widget == grid_.get()) {
    const auto cell = static_cast<int32_t>(event.data1);
    // Only a filled cell can be selected. A click on an empty one clears the selection and is
    // reported as not handled.
    if (cell >= 0 && grid_->getItemAt(cell) != nullptr) {
      grid_->setSelect(cell);
      return 2;
    }
    grid_->setSelect(-1);
  }
  return 0;
}

// ---- showing ----

void CDlgHomeItem::Show(bool show, bool withSound) {
  if (show) {
    // Without the home's data the window does not open, and the inventory is left alone too.
    // Closing has no such condition.
    if (!HomeDataPresent()) return;
    const int32_t cells = grid_ ? grid_->getItemCount() : 0;
    // Enables the boxes of the pages the cells reach: 30 cells give 29 / 30 = 0, page 0 alone, and
    // 31 give 1, pages 0 and 1. With no cells, -1 / 30 rounds to 0, so page 0 stays enabled. The
    // count is read before showPage sets it to one page's worth.
    for (int32_t page = 0; page < kPageCount; ++page)
      if (pageBoxes_[page]) pageBoxes_[page]->setEnable(page <= (cells - 1) / kPageCells);
    showPage(page_);
    if (CDlgItem* items = CDlgItem::Instance()) items->Show(true, withSound);
  } else {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
    // While the game switches between NPC services the contact stays.
    if (game != nullptr && !game->npcSwitching() && user != nullptr) user->npcContactOver();
    if (CDlgItem* items = CDlgItem::existing()) items->Show(false, withSound);
  }
  CDlgBase::Show(show, withSound);
  OnResize(true);
}

// ---- tooltips ----

bool CDlgHomeItem::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

// The base class gets the first chance to fill the prompt; after that only a filled cell of the
// grid has one. False means that no prompt was made.
bool CDlgHomeItem::createPromptInfo(orvix::engine::Widget* control,
                                    orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr || !grid_ || control != grid_.get()) return false;
  const int32_t cell = promptData1();
  if (cell < 0 || cell >= kPageCells) return false;
  // The record is looked up by home slot, so the shown page's offset is added to the cell.
  const int32_t slot = cell + static_cast<int32_t>(page_) * kPageCells;
  zephrin::Item* record = homeRecord(slot);
  if (record == nullptr || record->nID == 0) return false;
  // The prompt's rectangle is taken from the cell only when the grid has an item there; otherwise
  // content keeps the one it came with.
  if (orvix::engine::GUI_cell_data* item = grid_->getItemAt(cell))
    item->getScreenRect(content->rect);
  callItemManager("setHomeItemEnchantPrompt", "CDlgHomeItem::createPromptInfo", slot);
  cvdata::SuPromptLines lines(*content);
  return cvdata::ItemDBClient::instance().createItemPrompt(record, &lines, 0, nullptr, 0);
}

}  // namespace client::dialogs
