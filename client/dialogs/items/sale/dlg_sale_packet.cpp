// The sale packet: its cells, putting an item in at a typed price (332)
// and taking a place back (333), the server's list, emptied place, move
// and exchange messages, and the places' tooltip.
#include "client/dialogs/items/dlg_sale_packet.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "client/characters/client_char_player.h"
#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/item_sale_list.h"
#include "client/dialogs/items/typed_number.h"
#include "client/hud/common/input_box.h"
#include "items/inventory/inventory_input_steps.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_refresh.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::readMessage;

namespace {

// Answer of ProcessMsg for an event this dialog has dealt with, 0 being the answer for one it
// leaves alone. The inventory dialog's drop handler is compared with the same value.
constexpr int32_t kHandled = 2;
// The equipment's positions of one set and its records.
constexpr uint32_t kSetPositions = 14;
// Where a charged item keeps its uses.
constexpr size_t kUsesAt = 17;

const zephrin::ItemInfoClient* typeOf(uint32_t itemId) {
  return cvdata::ItemDBClient::instance().getItemInfo(itemId);
}

// The sound is looked up from the item's id, so the callers play it before they set that id to 0
// or move the record away.
void playItemSound(uint32_t itemId) { inventory_steps::playSound(typeOf(itemId)->wSoundPick); }

// The message carries the id as two plain words: the first is the key, the second the index.
// CDlgStallBuy::vendorIsUser compares them in the same order.
orvix::kernel::bxMPID mpidOf(const cvgame::msg::Mpid& mpid) {
  return orvix::kernel::bxMPID{mpid.words[0], mpid.words[1]};
}

// The callback looks the packet up when the box is answered instead of keeping a pointer to it, so
// an answer that comes after the dialog is gone does nothing.
void showPriceBoxAgain() {
  input_steps::showPriceBox("STRING_SALE_INPUT", [] {
    if (CDlgSalePacket* packet = CDlgSalePacket::existing()) packet->onPriceEntered();
  });
}

}  // namespace

CDlgSalePacket::~CDlgSalePacket() = default;

bool CDlgSalePacket::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgSalePacket::onInitDlg() {
  static const int32_t kYellow[4] = {255, 255, 0, 255};
  // A layout without this control, or with one of another class, leaves cells_ null. The code
  // below tests cells_ before it draws, and the records are kept up to date without it.
  cells_ = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl("salepacket.cell.item"));
  if (cells_) cells_->setItemColor(orvix::engine::GUI_cell::kCornerRT, kYellow, -1);
}

// ---- requests ----

void CDlgSalePacket::prepareSale(uint8_t container, uint8_t slot, uint8_t place) {
  // First half of putting an item in: only the source and the place are noted, nothing is sent.
  // onPriceEntered adds the price to the same request_ and sends it, so a second call before the
  // price is typed replaces the first.
  request_.container = container;
  request_.sourceSlot = slot;
  request_.place = place;
}

// Second half of putting an item in. The typed text is stripped of blanks and read as digits; a
// good price completes the request prepareSale began and sends it. With " 1500 " the trailing
// blank is popped, start is 1 and ReadDigits gets "1500". False means that the box was opened
// again or that the request was not sent.
bool CDlgSalePacket::onPriceEntered() {
  std::string text = client::hud::CInputBox::Instance()->getText();
  // Blanks around the digits are the box's, not the price's.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  // A text of blanks alone is already empty here, so start is 0 and the substr below gives an
  // empty view, which is read as no price.
  const size_t start = std::find_if_not(text.begin(), text.end(), blank) - text.begin();
  const std::optional<uint64_t> price =
      ReadDigits(std::string_view(text).substr(start), kMostPrice);
  if (!price) {
    // An empty or unreadable price would offer the item for nothing.
    orvix::kernel::LogInfo(
        "[CDlgSalePacket::onPriceEntered] the price \"%s\" is no number of "
        "at most %llu: asked again.\r\n",
        text.c_str(), static_cast<unsigned long long>(kMostPrice));
    // request_ keeps its container, slot and place, so the next price typed applies to the same
    // item.
    showPriceBoxAgain();
    return false;
  }
  // ReadDigits has held the price to kMostPrice, which has to fit into 32 bits for this cast to
  // keep the value.
  request_.price = static_cast<uint32_t>(*price);
  return sendInventoryRequest(request_);
}

// Only asks. The records and cells stay as they are until a message of the server changes them.
void CDlgSalePacket::requestTakeBack(uint8_t place) {
  sendInventoryRequest(cvgame::msg::SaleTakeBackRequest{.place = place});
}

// ---- the server's messages ----

void CDlgSalePacket::onA2CSaleList(const uint8_t* message, uint32_t length) {
  cvgame::msg::SaleList list;
  if (!readMessage(message, length, list)) return;
  // The list replaces the whole packet, so every place is emptied first and one the list does not
  // name stays empty. An nID of 0 alone marks an empty place: the other fields and the price keep
  // old values and mean nothing then.
  for (uint8_t place = 0; place < kPlaces; ++place) {
    records_[place].item.nID = 0;
    if (cells_) cells_->removeItem(place);
  }
  // The length the message states is capped by the size of the entries buffer, so the decoder is
  // not sent past its end.
  const auto bytes = static_cast<int32_t>(std::min<size_t>(list.dataLength, list.entries.size()));
  int32_t at = 0;
  // Entries differ in length, so each decode tells how many bytes it used and the next starts
  // there. If the first uses 25 of 60 bytes, the second is read at 25 with 35 left.
  while (at < bytes) {
    zephrin::Item item;
    uint32_t price = 0;
    const int32_t used = item.decodeSaleEntry(list.entries.data() + at, bytes - at, price);
    // An entry that does not read ends the loop, since the start of the next one is unknown and at
    // would not advance. The entries read before it stay.
    if (used <= 0) break;
    at += used;
    // at has already moved on, so an entry with a place out of range is dropped and those after it
    // are still read. If two entries name one place, the later one stays.
    if (item.cSlot >= kPlaces) continue;
    records_[item.cSlot] = {item, price};
    refreshCell(item.cSlot);
  }
}

// Empties one place. Only the place is taken from the message; no count is read from it.
void CDlgSalePacket::onA2CSaleCount(const uint8_t* message, uint32_t length) {
  cvgame::msg::SaleCount count;
  // The place is filled in by readMessage, so it is tested second; || skips the test when the
  // message did not read.
  if (!readMessage(message, length, count) || count.place >= kPlaces) return;
  records_[count.place].item.nID = 0;
  refreshCell(count.place);
}

// Two places of one seller change contents. For the user's own packet the records and cells are
// exchanged here; for another seller only the shared sale list is changed. Both places are checked
// first because they index records_.
void CDlgSalePacket::onA2CMove(const uint8_t* message, uint32_t length) {
  cvgame::msg::SaleMove move;
  if (!readMessage(message, length, move)) return;
  if (move.from >= kPlaces || move.to >= kPlaces) {
    orvix::kernel::LogError("[CDlgSalePacket::onA2CMove] slot over. from = %d, to = %d\r\n",
                            move.from, move.to);
    return;
  }
  client::characters::CClientCharPlayer* seller = inventory_steps::player(move.seller);
  if (seller == nullptr) return;
  if (!inventory_steps::isUser(seller)) {
    ItemSaleClient::instance().swapSellerSlots(seller->getDBID(), move.from, move.to);
    return;
  }
  // Either place may be empty. The sound belongs to the item leaving the from place, so it has to
  // be asked for before the swap.
  if (records_[move.from].item.nID != 0) playItemSound(records_[move.from].item.nID);
  swapRecords(move.from, move.to);
  // The swap carries each item's cSlot along with it. After a move from 2 to 5 the item now at 5
  // still says 2, so both are set to the place they lie in.
  records_[move.from].item.cSlot = move.from;
  records_[move.to].item.cSlot = move.to;
  refreshCell(move.from);
  refreshCell(move.to);
}

// Finds the user's record on the other side of an exchange, in the inventory or the equipment.
// onA2CSwap writes through the pointer, so it must be the dialog's own record, and null means that
// nothing may be changed.
zephrin::Item* CDlgSalePacket::swapSource(const cvgame::msg::SaleSwap& swap) {
  if (swap.container == kInventory) {
    CDlgItem* items = CDlgItem::existing();
    zephrin::Item* record = items != nullptr ? items->GetInvItem(swap.sourceSlot) : nullptr;
    if (record == nullptr)
      orvix::kernel::LogError("[CDlgSalePacket::onA2CSwap] nFromType不对，或者物品栏越界\r\n");
    return record;
  }
  if (swap.container == kEquipment) {
    CDlgEquip* equip = CDlgEquip::existing();
    if (equip == nullptr) return nullptr;
    // The message gives a position within one set, and the set in use adds its offset: position 3
    // of set 1 is record 3 + 14 * 1 = 17. The sum is kept in 32 bits so that the range test below
    // sees it before it is cut to a byte.
    const uint32_t index = swap.sourceSlot + kSetPositions * equip->getUserProperty()->cEqp;
    if (index >= kEquipRecords) {
      orvix::kernel::LogError("[CDlgSalePacket::onA2CSwap] 装备栏越界.\r\n");
      return nullptr;
    }
    return equip->getEquipItem(static_cast<uint8_t>(index));
  }
  orvix::kernel::LogError("[CDlgSalePacket::onA2CSwap] nFromType不对，或者物品栏越界\r\n");
  return nullptr;
}

// An item and a sale place change contents, or another player's offer joins the shared list. The
// entry is decoded first, for it carries the place and the price in both cases. For the user only
// these two are taken from it; the item itself comes from the user's own record.
void CDlgSalePacket::onA2CSwap(const uint8_t* message, uint32_t length) {
  cvgame::msg::SaleSwap swap;
  if (!readMessage(message, length, swap)) return;
  client::characters::CClientCharPlayer* seller = inventory_steps::player(swap.seller);
  if (seller == nullptr) return;
  zephrin::Item item;
  uint32_t price = 0;
  // The decoder may read no further than the entry's bytes, whichever of the two sizes is the
  // smaller.
  const auto room = static_cast<int32_t>(std::min<size_t>(kSwapEntryBytes, swap.entry.size()));
  if (item.decodeSaleEntry(swap.entry.data(), room, price) <= 0) {
    orvix::kernel::LogInfo(
        "[CDlgSalePacket::onA2CSwap] the sale entry does not read within %d bytes: not "
        "handled.\r\n",
        room);
    return;
  }
  // Another seller's item goes into the sale list under that seller and place. It does not touch
  // records_, which hold the user's own offers only. An unknown seller or a full list leaves the
  // item out.
  if (!inventory_steps::isUser(seller)) {
    ItemSaleRecord record;
    if (ItemSaleClient::init(record, item, price, mpidOf(swap.seller)))
      ItemSaleClient::instance().add(record);
    return;
  }
  zephrin::Item* other = swapSource(swap);
  if (other == nullptr) return;
  const uint8_t place = item.cSlot;
  if (place >= kPlaces) {
    orvix::kernel::LogError("[CDlgSalePacket::onA2CSwap] 兜售栏越界\r\n");
    return;
  }
  cvdata::SaleItemEntry& sale = records_[place];
  if (other->nID == 0) {
    if (sale.item.nID == 0) {
      orvix::kernel::LogError("[PlayerItemPolicy::saleSwap] 两边根本就没东西.\r\n");
      return;
    }
    playItemSound(sale.item.nID);
    sale.item.cSlot = swap.sourceSlot;
    sale.item.nID = 0;
  } else {
    playItemSound(other->nID);
    // A copy, because the source record is overwritten or emptied before the item reaches the sale
    // place.
    const zephrin::Item former = *other;
    if (sale.item.nID != 0) {
      *other = sale.item;
      // The item that comes back still carries its sale place as slot and has to take the slot it
      // now lies in.
      other->cSlot = swap.sourceSlot;
    } else {
      other->nID = 0;
    }
    sale.item = former;
    // An item from inventory slot 12 put into place 3 arrives with cSlot 12, so it is set to 3
    // here. The price comes from the message, as the inventory's record has none.
    sale.item.cSlot = place;
    sale.price = price;
  }
  // Both sides are drawn only after both records are final, since the cells are built from the
  // records.
  refreshCell(place);
  refreshSource(swap);
}

// swapSource has let through only the inventory and the equipment, so whatever is not the
// inventory is the equipment here. The equipment's cell gets the position as the message gave it,
// without the set's offset that swapSource adds.
void CDlgSalePacket::refreshSource(const cvgame::msg::SaleSwap& swap) {
  if (swap.container == kInventory) {
    if (CDlgItem* items = CDlgItem::existing()) items->refreshSlotCell(swap.sourceSlot);
    refreshCraftingDialogs(swap.sourceSlot, 255);
  } else if (CDlgEquip* equip = CDlgEquip::existing()) {
    equip->updateCell(swap.sourceSlot, 0, false);
  }
}

// ---- cells ----

void CDlgSalePacket::refreshCell(uint8_t place) {
  // Draws one place from its record, so it has to be called after each change of that record.
  // Without the grid it does nothing.
  if (place >= kPlaces || !cells_) return;
  const cvdata::SaleItemEntry& sale = records_[place];
  if (sale.item.nID == 0) {
    cells_->removeItem(place);
    return;
  }
  const zephrin::ItemInfoClient* type = typeOf(sale.item.nID);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  int32_t number = 0;
  bool counted = false;
  // A stack shows its count and a charged item its uses. A stackable kind whose greatest count is
  // 1 is not counted as a stack.
  if (isStackableKind(*type) && type->wCountOrEndureMax >= 2) {
    number = sale.item.wCountOrEndure;
    counted = true;
  } else if (isChargedKind(*type)) {
    uint32_t uses = 0;
    // The four bytes start at offset 17, which is no multiple of four, so they are copied out
    // instead of being read through a uint32_t pointer.
    std::memcpy(&uses, reinterpret_cast<const uint8_t*>(&sale.item) + kUsesAt, sizeof uses);
    number = static_cast<int32_t>(uses);
    counted = true;
  }
  cells_->setItem(icon.file.c_str(), iconRect, number, counted, place, noImage, 0);
  // Counted but not a stack leaves the charged items alone, so green tells uses from a stack's
  // count.
  if (counted && !(isStackableKind(*type) && type->wCountOrEndureMax >= 2)) {
    static const int32_t kGreen[4] = {0, 255, 0, 255};
    cells_->setItemColor(orvix::engine::GUI_cell::kCornerRT, kGreen, place);
  }
  cells_->setItemTextRT(
      place, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
}

// Exchanges whole entries, so the price goes with its item. The cSlot inside each item is left for
// the caller to correct.
void CDlgSalePacket::swapRecords(uint8_t a, uint8_t b) {
  if (a >= kPlaces || b >= kPlaces) return;
  std::swap(records_[a], records_[b]);
}

// ---- events ----

int32_t CDlgSalePacket::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  if (event->type == orvix::engine::kEventClick) {
    const orvix::engine::GUI_window* window = getWindow();
    // Without the null test, an event without a widget would match a window that has no close
    // button.
    if (window != nullptr && event->widget.get() != nullptr &&
        event->widget.get() == window->getCloseButton().get()) {
      Show(false, true);
      return kHandled;
    }
    return 0;
  }
  if (event->type == orvix::engine::kEventDrop) {
    CDlgItem* items = CDlgItem::existing();
    // Items dropped here are handled by the inventory dialog. Any answer of it other than kHandled
    // is turned into 0.
    return items != nullptr && items->dispatchItemDrop(event) == kHandled ? kHandled : 0;
  }
  return 0;
}

bool CDlgSalePacket::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  // The base class goes first, and a tooltip it has filled is not filled again.
  if (CDlgSingleton::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr || !cells_ || control != cells_.get()) return false;
  const int32_t place = promptData1();
  // The place can be negative or too large, so both bounds are tested before it indexes records_.
  // An empty place has no tooltip.
  if (place < 0 || place >= kPlaces || records_[place].item.nID == 0) return false;
  if (orvix::engine::GUI_cell_data* item = cells_->getItemAt(place))
    item->getScreenRect(content->rect);
  cvdata::SuPromptLines lines(*content);
  cvdata::ItemDBClient::instance().createSaleItemPrompt(&records_[place], &lines);
  return true;
}

}  // namespace client::dialogs
