// The consignment sale dialog's input: clicks and Enter, buying with its
// boxes and request 325, the purchase answer 330, the private chat with a
// row's seller, and the row tooltip.
#include <cstring>
#include <ctime>
#include <string>

#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/data/text_format.h"
#include "client/dialogs/items/dlg_sale.h"
#include "client/dialogs/items/typed_number.h"
#include "client/dialogs/social/dlg_chat.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item.h"

namespace client::dialogs {

namespace {

// What ProcessMsg() returns for a click it has dealt with; 0 passes the click on. ProcessKeyDown()
// uses 1 instead.
constexpr int32_t kHandled = 2;
// The message boxes' button sets: OK alone, OK and cancel.
constexpr uint32_t kNoticeBox = 0;
constexpr uint32_t kQuestionBox = 2;
// The chat's channel of private talk.
constexpr int32_t kPrivateChannel = 3;
constexpr size_t kBoxTextBytes = 511;

uint32_t userGold() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

// The item record an entry stands for: id, slot, count and maximum.
zephrin::Item recordOf(const ItemSaleRecord& entry) {
  zephrin::Item item;
  item.nID = entry.itemId;
  // The slot is narrowed to one byte to fit the item record.
  item.cSlot = static_cast<uint8_t>(entry.slot);
  item.wCountOrEndure = entry.count;
  item.wCurrEndureMax = entry.enduranceMax;
  return item;
}

std::string boxText(orvix::engine::Widget* box) {
  if (box == nullptr) return std::string();
  box->prepareCaption();
  return box->getCaption();
}

}  // namespace

// Finds the row by comparing control pointers in the given array, so the same search serves the
// buy and the contact buttons. Controls that were not bound are skipped, and -1 means no row.
int32_t CDlgSale::clickedRow(
    orvix::engine::Widget* widget,
    const std::array<orvix::utils::AutoRef<orvix::engine::Widget>, kRows>& row) const {
  if (widget == nullptr) return -1;
  for (int32_t r = 0; r < kRows; ++r)
    if (row[r] && row[r].get() == widget) return r;
  return -1;
}

// Compares the clicked control with the dialog's own ones in turn. Buy buttons are not among them,
// because onInitDlg() gives each its own callback to onBuyClicked().
int32_t CDlgSale::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    return kHandled;
  }
  for (int32_t c = 0; c < ItemSaleClient::kCategories; ++c)
    if (types_[c] && widget == types_[c].get()) {
      selectType(c);
      return kHandled;
    }
  for (int32_t s = 0; s < kSortBoxes; ++s)
    if (sorts_[s] && widget == sorts_[s].get()) {
      selectSort(s);
      return kHandled;
    }
  if (const int32_t row = clickedRow(widget, contact_); row >= 0) {
    contactSeller(row);
    return kHandled;
  }
  if (widget == prev_.get()) {
    prevPage();
  } else if (widget == next_.get()) {
    nextPage();
  } else if (widget == searchButton_.get()) {
    applyFilter();
  } else if (widget == refresh_.get()) {
    onRefresh();
  } else if (widget == clear_.get()) {
    askClearShownType();
  } else {
    return 0;
  }
  return kHandled;
}

int32_t CDlgSale::ProcessKeyDown(uint32_t key) {
  // Enter is taken only while the dialog is shown and the page box or the search box has the
  // focus; otherwise 0 leaves the key to others.
  if (key != kEnterKey || !isShow()) return 0;
  orvix::engine::Manager& root = orvix::engine::DialogGuiRoot();
  orvix::engine::Widget* focus = root.getFocus();
  if (focus == nullptr) return 0;
  if (pageBox_ && focus == pageBox_.get()) {
    // No range check is needed here, since gotoPage() refuses pages below 1 and limits those above
    // the last.
    gotoPage(ReadTypedNumber(boxText(pageBox_.get())).value);
    return 1;
  }
  if (search_ && focus == search_.get()) {
    applyFilter();
    // Focus is set on the search box again, so the player can go on typing.
    root.setFocus(search_.get());
    return 1;
  }
  return 0;
}

// Either tells the player how much gold is missing or prepares the request and asks for
// confirmation. Nothing is sent until onBuyConfirmed().
bool CDlgSale::onBuyClicked(orvix::engine::Widget* button) {
  const int32_t row = clickedRow(button, buy_);
  if (row < 0 || !buy_[row]->isShown()) return false;
  const OneTypeItemSaleMap::ViewEntry* entry = shown().rowEntry(row);
  if (entry == nullptr) return false;
  const ItemSaleRecord& record = entry->record;
  const uint32_t gold = userGold();
  std::string text;
  if (record.price > gold) {
    cvdata::FormatChecked(text, kBoxTextBytes, "还差%d块钱~~~",
                          {static_cast<int32_t>(record.price - gold)});
    orvix::engine::CMsgBox::Show(text.c_str(), nullptr, kNoticeBox, nullptr, nullptr, nullptr,
                                 nullptr, false, 0);
    return true;
  }
  // The request is a member because it has to last until the question box is answered. It is reset
  // first so that nothing from an earlier purchase remains.
  request_ = cvgame::msg::SaleBuyRequest{};
  request_.sellerId = record.sellerId;
  const zephrin::Item item = recordOf(record);
  // The item is copied as raw bytes, so the build must fail if the two sizes ever differ.
  static_assert(sizeof item == sizeof request_.item);
  std::memcpy(request_.item, &item, sizeof item);
  request_.price = record.price;
  // Remembered so that onBuyConfirmed() can mark the row; a negative value there means that no
  // purchase was prepared.
  pendingRow_ = row;
  const std::string name = SaleItemName(record.itemId);
  cvdata::FormatChecked(text, kBoxTextBytes, "确定购买售价为%d的\"%s\"吗?",
                        {static_cast<int32_t>(record.price), name.c_str()});
  orvix::engine::CMsgBox::Show(
      text.c_str(), nullptr, kQuestionBox,
      [](void*) {
        if (CDlgSale* sale = existing()) sale->onBuyConfirmed();
      },
      nullptr, nullptr, nullptr, false, 0);
  return true;
}

void CDlgSale::onBuyConfirmed() {
  if (pendingRow_ < 0) return;
  sendInventoryRequest(request_);
  // Marks the row as requested, which also moves the entry into the history when another category
  // is on show. That history record is what onA2CBuyAnswer() looks up later.
  setState(pendingRow_, static_cast<int32_t>(ItemSaleRecord::kRequested));
}

// Matches the answer by seller and slot, first against the rows on show and then against the
// history. A message that cannot be read is dropped without any change.
void CDlgSale::onA2CBuyAnswer(const uint8_t* message, uint32_t length) {
  cvgame::msg::SaleBuyAnswer answer;
  if (!inventory_steps::readMessage(message, length, answer)) return;
  OneTypeItemSaleMap& one = shown();
  if (shownType_ != ItemSaleClient::kHistory) {
    const bool byName = one.sortType() == OneTypeItemSaleMap::kByName;
    for (int32_t r = 0; r < kRows; ++r) {
      const OneTypeItemSaleMap::ViewEntry* entry = one.rowEntry(r);
      if (entry == nullptr) break;
      if (entry->record.sellerId != answer.sellerId || entry->record.slot != answer.slot) continue;
      // Under the name sort setState() changes the record and moves it to the history; under the
      // other sorts only the row's look changes.
      if (byName)
        setState(r, static_cast<int32_t>(ItemSaleRecord::kBought));
      else
        setLook(r, static_cast<int32_t>(ItemSaleRecord::kBought));
    }
  }
  OneTypeItemSaleMap& history = ItemSaleClient::instance().category(ItemSaleClient::kHistory);
  // The key holds the seller in the upper 32 bits and the slot in the lower: seller 2 and slot 5
  // give 8589934597. The seller is widened before the shift, which would otherwise push it out of
  // 32 bits.
  auto at = history.entries().find((uint64_t{answer.sellerId} << 32) | answer.slot);
  if (at == history.entries().end()) return;
  at->second.state = ItemSaleRecord::kBought;
  // The stored state has changed, so the sorted view of the history is out of date.
  history.markStale();
}

void CDlgSale::contactSeller(int32_t row) {
  if (row < 0 || row >= kRows) return;
  CDlgChat* chat = CDlgChat::Instance();
  if (chat == nullptr) return;
  chat->setChatType(kPrivateChannel);
  // The name is the one refreshPage() kept for this row; resetRows() empties it along with the
  // row.
  chat->setWhisperTarget(sellerNames_[row].c_str());
  chat->activateInput();
}

bool CDlgSale::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base class goes first, and the row cells are tried only if it had nothing to show.
  if (CDlgSingleton::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  for (int32_t r = 0; r < kRows; ++r) {
    if (!cell_[r] || control != cell_[r].get()) continue;
    const OneTypeItemSaleMap::ViewEntry* entry = shown().rowEntry(r);
    // A hidden buy button means that the row is not filled, so no tooltip appears even if the view
    // has an entry there.
    if (entry == nullptr || !buy_[r] || !buy_[r]->isShown()) return false;
    if (orvix::engine::GUI_cell_data* item = cell_[r]->getItemAt(0))
      item->getScreenRect(content->rect);
    cvdata::SaleItemEntry sale;
    // Built by the same helper as the purchase request, so tooltip and request describe the item
    // from the same fields.
    sale.item = recordOf(entry->record);
    sale.price = entry->record.price;
    cvdata::SuPromptLines lines(*content);
    cvdata::ItemDBClient::instance().createSaleItemPrompt(&sale, &lines);
    return true;
  }
  return false;
}

}  // namespace client::dialogs
