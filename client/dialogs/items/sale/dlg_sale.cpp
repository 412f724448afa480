// The consignment sale dialog: its controls, the row looks and states,
// the page on show and its navigation, the category, sort and filter
// choices, and emptying the shown category.
#include "client/dialogs/items/dlg_sale.h"

#include <cstdio>
#include <ctime>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/typed_number.h"
#include "client/game/world/game.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const std::string& name) {
  // A missing control and one of another class both end up as null, which is why the helpers below
  // accept null and do nothing.
  return dynamic_cast<Control*>(dialog.findCtrl(name.c_str()));
}
std::string indexed(const char* format, int32_t index) {
  char name[64];
  std::snprintf(name, sizeof name, format, index);
  return name;
}
void setShown(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}
void setEnabled(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}
void setText(orvix::engine::Widget* widget, const std::string& text) {
  if (widget != nullptr) widget->setCaptionString(text);
}
void colour(orvix::engine::Widget* widget, int32_t r, int32_t g, int32_t b) {
  if (widget != nullptr) widget->setTextColor(r, g, b, 255, 0);
}
void setChecked(orvix::engine::GUI_checkbox* box, bool checked) {
  if (box != nullptr) box->setChecked(checked);
}

uint32_t userGold() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  // Without a game or a user record the gold reads as 0, so any entry with a price counts as too
  // dear.
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

}  // namespace

// The sale list is a shared instance, so the listener is taken off when the dialog goes.
CDlgSale::~CDlgSale() { ItemSaleClient::instance().setTouchedListener(nullptr); }

bool CDlgSale::OnCreate(bool show, bool topMost) {
  // The listener captures nothing and looks the dialog up through existing() at each call, so it
  // holds no pointer to a dialog that may be gone.
  ItemSaleClient::instance().setTouchedListener([](int32_t category) {
    if (CDlgSale* sale = existing()) sale->onCategoryTouched(category);
  });
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binds the controls by name, with the row number filled in for those that repeat. All binding has
// to come before the selectType() and selectSort() calls at the end, because these write to the
// controls.
void CDlgSale::onInitDlg() {
  static const int32_t kYellow[4] = {255, 255, 0, 255};
  for (int32_t r = 0; r < kRows; ++r) {
    buy_[r] = findCtrl(indexed("sale.button.buy%d", r).c_str());
    cell_[r] = bound<orvix::engine::GUI_cell>(*this, indexed("sale.cell.item%d", r));
    name_[r] = findCtrl(indexed("sale.label.itemname%d", r).c_str());
    price_[r] = findCtrl(indexed("sale.label.price%d", r).c_str());
    date_[r] = findCtrl(indexed("sale.label.date%d", r).c_str());
    contact_[r] = findCtrl(indexed("sale.button.contact%d", r).c_str());
    green_[r] = findCtrl(indexed("sale.statictext.green%d", r).c_str());
    if (buy_[r])
      buy_[r]->setClickCallback([this](orvix::engine::Widget* button) { onBuyClicked(button); });
    if (cell_[r]) cell_[r]->setItemColor(orvix::engine::GUI_cell::kCornerRT, kYellow, -1);
    setShown(contact_[r].get(), false);
    setShown(green_[r].get(), false);
  }
  for (int32_t c = 0; c < ItemSaleClient::kCategories; ++c)
    types_[c] = bound<orvix::engine::GUI_checkbox>(*this, indexed("sale.checkbox.type%d", c));
  sorts_[0] = bound<orvix::engine::GUI_checkbox>(*this, "sale.checkbox.namesort");
  sorts_[1] = bound<orvix::engine::GUI_checkbox>(*this, "sale.checkbox.pricesort");
  sorts_[2] = bound<orvix::engine::GUI_checkbox>(*this, "sale.checkbox.timesort");
  search_ = bound<orvix::engine::GUI_edit>(*this, "sale.edit.search");
  searchButton_ = findCtrl("sale.button.search");
  prev_ = findCtrl("sale.button.prevpage");
  next_ = findCtrl("sale.button.nextpage");
  pageBox_ = bound<orvix::engine::GUI_edit>(*this, "sale.edit.page");
  pageLabel_ = findCtrl("sale.label.page");
  refresh_ = findCtrl("sale.button.refresh");
  clear_ = findCtrl("sale.button.clear");
  if (search_) search_->setMaxLength(kSearchCharacters);
  enableRefresh(false);
  // With category 0 already set as shown, selectType(0) only ticks the boxes and returns;
  // selectSort() then builds the view and fills the first page.
  shownType_ = 0;
  selectType(0);
  selectSort(OneTypeItemSaleMap::kByName);
}

void CDlgSale::showDialog() { Show(true, true); }

OneTypeItemSaleMap& CDlgSale::shown() {
  // A negative shown type falls back to category 0, so callers always get a category to work on.
  return ItemSaleClient::instance().category(shownType_ < 0 ? 0 : shownType_);
}

std::string CDlgSale::searchText() const {
  if (!search_) return std::string();
  search_->prepareCaption();
  return search_->getCaption();
}

void CDlgSale::writePageBox(int32_t page) { setText(pageBox_.get(), std::to_string(page)); }
void CDlgSale::writePageLabel() { setText(pageLabel_.get(), "/" + std::to_string(pages_)); }
void CDlgSale::enableRefresh(bool enabled) { setEnabled(refresh_.get(), enabled); }

void CDlgSale::onCategoryTouched(int32_t category) {
  // The rows are not rebuilt when the list changes; the refresh button is enabled instead, and the
  // page stays still until the player asks for it.
  if (category == shownType_) enableRefresh(true);
}

// ---- rows ----

void CDlgSale::setLook(int32_t row, int32_t look) {
  if (row < 0 || row >= kRows || look < 0 || look > 2) {
    orvix::kernel::LogError("[CDlgSale::setLook]: nIndex=%d超出范围\r\n", row);
    return;
  }
  // Look 0 is white and can be bought, look 1 is green and shows the green mark, look 2 is grey
  // and leaves that mark as it was. The buy button is enabled in look 0 alone.
  static const int32_t kLooks[3][3] = {{255, 255, 255}, {50, 255, 50}, {128, 128, 128}};
  for (orvix::engine::Widget* label : {name_[row].get(), price_[row].get(), date_[row].get()})
    colour(label, kLooks[look][0], kLooks[look][1], kLooks[look][2]);
  if (look == 0) setShown(green_[row].get(), false);
  if (look == 1) setShown(green_[row].get(), true);
  setEnabled(buy_[row].get(), look == 0);
}

// Colours the row, writes the state to both the view's record and the stored one, and, unless the
// history is on show, moves the entry from its category into the history.
void CDlgSale::setState(int32_t row, int32_t state) {
  if (row < 0 || row >= kRows) {
    orvix::kernel::LogError("[CDlgSale::setState]: nIndex=%d超出范围\r\n", row);
    return;
  }
  if (state < 0 || state > 2) {
    orvix::kernel::LogError("[CDlgSale::setState]: nState=%d超出范围\r\n", state);
    return;
  }
  setLook(row, state);
  OneTypeItemSaleMap& one = shown();
  OneTypeItemSaleMap::ViewEntry* entry = one.rowEntry(row);
  if (entry == nullptr) return;
  const bool toHistory = shownType_ != ItemSaleClient::kHistory;
  entry->record.state = static_cast<uint32_t>(state);
  // The record's time becomes the moment of the move, so the history shows when the state changed
  // rather than when the offer was recorded.
  if (toHistory) entry->record.recordTime = static_cast<int64_t>(std::time(nullptr));
  // The copy is what enters the history, so it does not depend on the stored record that is erased
  // below.
  const ItemSaleRecord copy = entry->record;
  auto& entries = one.entries();
  auto at = entries.find(copy.key());
  if (at != entries.end()) {
    at->second.state = static_cast<uint32_t>(state);
    if (toHistory) {
      // Only the stored record goes here. Marking the category stale lets selectType() sort it
      // again when it is next opened.
      entries.erase(at);
      one.markStale();
    }
  }
  // The entry leaves its category before its copy counts against the
  // list's limit.
  if (toHistory) ItemSaleClient::instance().addHistory(copy);
}

// Returns each row to an empty white one with its buttons hidden. refreshPage() relies on this, as
// it writes only the rows that have an entry.
void CDlgSale::resetRows() {
  for (int32_t r = 0; r < kRows; ++r) {
    setText(name_[r].get(), "");
    setText(price_[r].get(), "");
    setText(date_[r].get(), "");
    sellerNames_[r].clear();
    if (cell_[r]) {
      cell_[r]->removeItem(0);
      cell_[r]->setVisible(false);
    }
    setShown(buy_[r].get(), false);
    setShown(contact_[r].get(), false);
    // Look 0 also hides the green mark and enables the buy button again, undoing what an earlier
    // state left behind.
    setLook(r, 0);
  }
}

void CDlgSale::setRowItem(int32_t row, const ItemSaleRecord& entry) {
  if (row < 0 || row >= kRows || !cell_[row]) return;
  orvix::engine::GUI_cell& cell = *cell_[row];
  if (entry.itemId == 0) {
    cell.removeItem(0);
    return;
  }
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(entry.itemId);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  // A number is drawn only for stackable kinds whose maximum is at least 2.
  const bool counted = isStackableKind(*type) && type->wCountOrEndureMax >= 2;
  cell.setItem(icon.file.c_str(), iconRect, entry.count, counted, 0, noImage, 0);
  // Other kinds get an empty corner text, so the star is shown on equipment alone.
  cell.setItemTextRT(
      0, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
  cell.setVisible(true);
}

// Redraws the rows from wherever the view of the shown category stands. It does not move the view
// or change page_, so callers seek first and update the page number themselves.
void CDlgSale::refreshPage() {
  resetRows();
  OneTypeItemSaleMap& one = shown();
  const int32_t sortType = one.sortType();
  const bool byName = sortType == OneTypeItemSaleMap::kByName;
  const uint32_t gold = userGold();
  for (int32_t r = 0; r < kRows; ++r) {
    const OneTypeItemSaleMap::ViewEntry* entry = one.rowEntry(r);
    // The first missing entry ends the page; the rows after it stay as resetRows() left them.
    if (entry == nullptr) break;
    const ItemSaleRecord& record = entry->record;
    // A state above 2 is drawn as 0, because setLook() rejects looks outside 0 to 2 and would
    // leave the row unset.
    setLook(r, static_cast<int32_t>(record.state <= 2 ? record.state : 0));
    // The name stored in the view entry is used only under the name sort; under the other sorts it
    // is looked up from the item id.
    const std::string name = byName ? entry->name : SaleItemName(record.itemId);
    setText(name_[r].get(), "名称: " + name.substr(0, kRowTextBytes));
    sellerNames_[r] = record.sellerName;
    setText(price_[r].get(), "价格: " + std::to_string(static_cast<int32_t>(record.price)));
    // Has to follow setLook(), which colours the price label too and would overwrite the red.
    if (!byName && record.price > gold) colour(price_[r].get(), 255, 0, 0);
    const auto when = static_cast<time_t>(record.recordTime);
    std::tm local{};
    // If the time cannot be converted, the date stays empty from resetRows(). Each part has at
    // least two digits, such as 09:05:00.
    if (localtime_r(&when, &local) != nullptr) {
      char date[64];
      std::snprintf(date, sizeof date, "记录时间: %.2d:%.2d:%.2d", local.tm_hour, local.tm_min,
                    local.tm_sec);
      setText(date_[r].get(), date);
    }
    setShown(buy_[r].get(), true);
    setShown(contact_[r].get(), true);
    setRowItem(r, record);
  }
}

// ---- pages ----

void CDlgSale::showFirstPage() {
  OneTypeItemSaleMap& one = shown();
  // Without a view for the current sort there is nothing to page through, so rows and page numbers
  // stay as they are.
  if (one.view(one.sortType()) == nullptr) return;
  one.seekPage(1);
  refreshPage();
  page_ = 1;
  // The page count is taken here and kept until the next showFirstPage() or clearShownType();
  // nextPage() and gotoPage() use it as their limit.
  pages_ = one.sortedMapSize();
  writePageBox(1);
  writePageLabel();
}

void CDlgSale::nextPage() {
  // On the last page only the box is rewritten, which replaces anything typed there with the page
  // on show.
  if (page_ >= pages_) {
    writePageBox(page_);
    return;
  }
  OneTypeItemSaleMap& one = shown();
  one.nextPage();
  // The view is moved before the rows are redrawn, so an empty next page can be undone without the
  // player seeing it.
  if (one.rowEntry(0) == nullptr) {
    // The view ended sooner than its page count said: stay.
    one.seekPage(page_);
    return;
  }
  refreshPage();
  ++page_;
  writePageBox(page_);
  writePageLabel();
}

void CDlgSale::prevPage() {
  if (page_ <= 1) {
    writePageBox(1);
    return;
  }
  shown().prevPage();
  refreshPage();
  --page_;
  writePageBox(page_);
  writePageLabel();
}

void CDlgSale::gotoPage(int32_t page) {
  if (page < 1) {
    writePageBox(page_);
    return;
  }
  // Too high a page goes to the last one, while a page below 1 is refused: with 5 pages, 9 leads
  // to page 5 and 0 changes nothing.
  if (page > pages_) page = pages_;
  if (page == page_) {
    writePageBox(page_);
    return;
  }
  resetRows();
  shown().seekPage(page);
  refreshPage();
  page_ = page;
  writePageBox(page_);
}

// ---- category, sort and filter ----

void CDlgSale::selectType(int32_t category) {
  if (category < 0 || category >= ItemSaleClient::kCategories) {
    orvix::kernel::LogError("[CDlgSale::selectType] category %d is no category.\r\n", category);
    return;
  }
  // Runs before the early return below, so that clicking the category already on show still leaves
  // its box as the one ticked.
  for (int32_t c = 0; c < ItemSaleClient::kCategories; ++c)
    setChecked(types_[c].get(), c == category);
  if (category == shownType_) return;
  OneTypeItemSaleMap& one = ItemSaleClient::instance().category(category);
  const std::string text = searchText();
  // A category that was never sorted gets the name sort first, so that its sort type matches one
  // of the boxes ticked below.
  if (one.sortType() == OneTypeItemSaleMap::kNotSorted) one.sort(OneTypeItemSaleMap::kByName, text);
  for (int32_t s = 0; s < kSortBoxes; ++s) setChecked(sorts_[s].get(), s == one.sortType());
  // Must be set before showFirstPage(), which finds its category through shown().
  shownType_ = category;
  // Sorts again when the search text differs from the filter the view was built with, or when the
  // view is stale and the category is small. A stale category with kResortBelow entries or more
  // keeps its existing view, which avoids a long sort on each switch.
  if (text != one.getFilter() || (one.stale(one.sortType()) && one.entries().size() < kResortBelow))
    one.sort(one.sortType(), text);
  enableRefresh(false);
  showFirstPage();
}

// Sorts even when the type is unchanged, and onRefresh() depends on that to take in new entries.
void CDlgSale::selectSort(int32_t sortType) {
  for (int32_t s = 0; s < kSortBoxes; ++s) setChecked(sorts_[s].get(), s == sortType);
  shown().sort(sortType, searchText());
  showFirstPage();
  enableRefresh(false);
}

void CDlgSale::onRefresh() {
  // The first ticked box decides the sort; if none is ticked, the category's current sort type is
  // kept.
  int32_t checked = shown().sortType();
  for (int32_t s = 0; s < kSortBoxes; ++s)
    if (sorts_[s] && sorts_[s]->isChecked()) {
      checked = s;
      break;
    }
  selectSort(checked);
}

void CDlgSale::applyFilter() {
  OneTypeItemSaleMap& one = shown();
  const std::string text = searchText();
  // The sort is skipped when the text has not changed, but the view still returns to its first
  // page.
  if (text != one.getFilter()) one.sort(one.sortType(), text);
  showFirstPage();
}

void CDlgSale::askClearShownType() {
  orvix::engine::CMsgBox::Show(
      "确定清空此类物品信息吗?", nullptr, 2,
      [](void*) {
        // The answer comes later through a callback, so the dialog is looked up again and nothing
        // happens if it no longer exists.
        if (CDlgSale* sale = existing()) sale->clearShownType();
      },
      nullptr, nullptr, nullptr, false, 0);
}

void CDlgSale::clearShownType() {
  resetRows();
  setText(pageBox_.get(), "1");
  setText(pageLabel_.get(), "/1");
  // The page numbers are set by hand to 1 of 1, matching the box and label written above, since
  // showFirstPage() is not called here.
  page_ = pages_ = 1;
  shown().clear();
  enableRefresh(false);
}

void CDlgSale::swapSellerSlots(uint32_t sellerId, uint32_t a, uint32_t b) {
  // The list tells the touched categories to onCategoryTouched.
  ItemSaleClient::instance().swapSellerSlots(sellerId, a, b);
}

void CDlgSale::onLeaveGame() {
  resetRows();
  selectType(0);
  selectSort(OneTypeItemSaleMap::kByName);
  ItemSaleClient::instance().clearAll();
  // The rows the sort filled named entries that are gone now.
  showFirstPage();
}

}  // namespace client::dialogs
