// The bank's requests: moves inside it, withdrawals into the inventory
// and deposits from it, with the count box of a deposited stack.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/typed_number.h"
#include "client/hud/common/input_box.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// Any page of the inventory.
constexpr uint32_t kAnyPage = 0xFFFFFFFF;
// Upper limit handed to ReadDigits, 2^31 - 1, so a number that passes fits the uint32_t it is
// narrowed to.
constexpr uint64_t kMostCount = 0x7FFFFFFF;

const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

}  // namespace

// Asks for a move between two bank slots. Only the source must hold an item; the target may be
// occupied. The bank's records stay as they are here, and only the source's lock changes.
void CDlgBank::requestMove(uint8_t from, uint8_t to) {
  if (from == to || !isUsableSlot(from) || !isUsableSlot(to) || items_[from].nID == 0) return;
  setBankItemLock(from, true);
  sendInventoryRequest(cvgame::msg::BankMoveRequest{.from = from, .to = to});
}

// The wished inventory slot is a preference: it is kept when it exists and is empty, otherwise the
// first empty slot of any page replaces it.
void CDlgBank::requestWithdraw(uint8_t bankSlot, uint8_t inventorySlot) {
  if (!isUsableSlot(bankSlot) || items_[bankSlot].nID == 0) return;
  CDlgItem* items = CDlgItem::Instance();
  if (items == nullptr) return;
  const zephrin::Item* target = items->GetInvItem(inventorySlot);
  if (target == nullptr || target->nID != 0) {
    inventorySlot = items->getFirstEmpty(kAnyPage);
    // An index at or past the room count means no slot is free. This must be tested before the
    // lock, or the bank slot would stay locked with no request under way.
    if (inventorySlot >= CDlgItem::getInvRoomCount()) {
      hint("STRING_ITEM_FULL");
      return;
    }
  }
  setBankItemLock(bankSlot, true);
  sendInventoryRequest(
      cvgame::msg::ItemWithdrawRequest{.bankSlot = bankSlot, .inventorySlot = inventorySlot});
}

// Starts a deposit in up to three stages: check and choose the slots, note them in pending_, then
// lock and send. The sending is left to finishDeposit, which runs at once or after the count box
// is answered.
void CDlgBank::requestDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint8_t mode) {
  CDlgItem* items = CDlgItem::Instance();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(inventorySlot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  // A slot another request holds is not handed on: its lock would be
  // released by this deposit's answer.
  if (items->isInvItemLocked(inventorySlot)) {
    hint("STRING_ITEM_LOCKED");
    return;
  }
  // An unusable or occupied bank slot is replaced by a free one; a negative index from
  // findFreeSlot means the bank is full.
  if (!isUsableSlot(bankSlot) || items_[bankSlot].nID != 0) {
    const int32_t free = findFreeSlot(-1);
    if (free < 0) {
      hint("STRING_BANK_FULL");
      return;
    }
    bankSlot = static_cast<uint8_t>(free);
  }
  // Filled before prepareSplit because the two callbacks carry no data of their own: finishDeposit
  // and unlockPendingDeposit read the slots and the mode from here.
  pending_ = PendingDeposit{.inventorySlot = inventorySlot,
                            .bankSlot = bankSlot,
                            .mode = mode,
                            .state = 2,
                            .spare = 0,
                            .direct = false};
  // Any other mode ends with the slots noted, with no lock set and no request sent.
  if (mode != kDepositAsking) return;
  // The count box of a stack opens before the lock: the box refuses a
  // locked slot.
  const bool asking = items->prepareSplit(
      inventorySlot, bankSlot, CDlgItem::kLocationInventory, CDlgItem::kLocationBank, 0,
      [] {
        // The callbacks look the dialog up again instead of capturing this, so an answer that
        // comes after the dialog is gone does nothing.
        if (CDlgBank* bank = existing()) bank->finishDeposit();
      },
      [] {
        if (CDlgBank* bank = existing()) bank->unlockPendingDeposit();
      },
      true);
  items->setInvItemIsLock(inventorySlot, true);
  // With the box open, the slot stays locked until one of the callbacks runs.
  if (asking) return;
  // Tells finishDeposit that no box was opened, so the count comes from the record.
  pending_.direct = true;
  finishDeposit();
}

// Writes count only on success; zero or text that ReadDigits refuses leaves the caller's value
// untouched.
bool CDlgBank::readCount(std::string_view text, uint32_t& count) {
  const std::optional<uint64_t> value = ReadDigits(text, kMostCount);
  if (!value || *value == 0) return false;
  count = static_cast<uint32_t>(*value);
  return true;
}

bool CDlgBank::typedCount(uint32_t& count) {
  hud::CInputBox* box = hud::CInputBox::existing();
  return box != nullptr && readCount(box->getText(), count);
}

// Settles the count and sends the deposit noted in pending_. Once the request is sent the slot
// remains locked; the paths that give up over the count release it themselves.
void CDlgBank::finishDeposit() {
  CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record =
      items != nullptr ? items->GetInvItem(pending_.inventorySlot) : nullptr;
  uint32_t count = 1;
  if (pending_.direct) {
    // The mark serves one call, so that a later answer of the box is not mistaken for a direct
    // deposit.
    pending_.direct = false;
    if (pending_.mode != kDepositAsking || record == nullptr) return;
    const zephrin::ItemInfoClient* type = typeOf(*record);
    // A stack of 20 goes as 20 and a charged item with its number of uses; any other kind keeps
    // the 1 set above.
    if (isStackableKind(*type)) count = record->wCountOrEndure;
    if (isChargedKind(*type)) count = record->numberOfUses();
  } else if (!typedCount(count)) {
    orvix::kernel::LogInfo(
        "[CDlgBank::finishDeposit] the typed count is no count from 1 to 2^31 - 1: nothing "
        "sent.\r\n");
    unlockPendingDeposit();
    return;
  }
  if (pending_.mode != kDepositAsking || record == nullptr || record->nID == 0) return;
  // At most what the record holds.
  const zephrin::ItemInfoClient* type = typeOf(*record);
  // Typing 50 for a stack of 20 sends 20. The record is read again here because it may have
  // changed while the box was open.
  if (isStackableKind(*type)) count = std::min<uint32_t>(count, record->wCountOrEndure);
  if (isChargedKind(*type)) count = std::min(count, record->numberOfUses());
  // Reached when the record itself holds zero, since a typed zero was refused earlier.
  if (count < 1) {
    unlockPendingDeposit();
    return;
  }
  sendInventoryRequest(cvgame::msg::ItemDepositRequest{
      .inventorySlot = pending_.inventorySlot, .bankSlot = pending_.bankSlot, .count = count});
}

// Does nothing unless the pending deposit is of the asking mode, the only mode for which
// requestDeposit sets the lock.
void CDlgBank::unlockPendingDeposit() {
  if (pending_.mode != kDepositAsking) return;
  if (CDlgItem* items = CDlgItem::existing())
    items->setInvItemIsLock(pending_.inventorySlot, false);
}

}  // namespace client::dialogs
