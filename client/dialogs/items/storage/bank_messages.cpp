// The bank's server messages: the list the bank opens with, the moves
// inside it, deposits, withdrawals and items thrown away. Each changes
// the records first, then tells the scripts, then redraws.
#include <algorithm>
#include <cstdint>

#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_refresh.h"
#include "items/inventory/item_kinds.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::readMessage;

namespace {

const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

void playUseSound(const zephrin::Item& item) {
  // An empty record has no item type to take the sound from, so it stays silent.
  if (item.nID != 0) inventory_steps::playSound(typeOf(item)->wSoundPick);
}

}  // namespace

// Only the listed slots are written; the others keep what they had. The room must already be known
// when this runs, because items beyond it are logged and skipped.
void CDlgBank::SetBankItemList(std::span<const zephrin::Item> items) {
  for (const zephrin::Item& item : items) {
    if (!isUsableSlot(item.cSlot)) {
      orvix::kernel::LogError("[CDlgBank::SetBankItemList]item._cSlot = %d. \n", item.cSlot);
      continue;
    }
    items_[item.cSlot] = item;
  }
  showPage(0);
}

// Merges two stacks or swaps two slots. A message that cannot be read, or a slot outside the room,
// gives -1 before anything has changed.
int32_t CDlgBank::onA2CItemMove(const uint8_t* message, uint32_t length) {
  cvgame::msg::BankMove move;
  if (!readMessage(message, length, move)) return -1;
  const uint8_t from = move.from;
  const uint8_t to = move.to;
  if (!isUsableSlot(from) || !isUsableSlot(to)) return -1;
  // The lock goes first, so it is lifted even when from and to are the same and nothing else
  // happens. The sound is played next, while the source slot still holds the item.
  setBankItemLock(from, false);
  playUseSound(items_[from]);
  zephrin::Item& source = items_[from];
  zephrin::Item& target = items_[to];
  constexpr const char* kLabel = "CDlgBank::onA2CItemMove";
  if (from == to) {
    // Nothing moves onto itself.
  } else if (target.nID != 0 && target.nID == source.nID && isStackableKind(*typeOf(target))) {
    // The room left on the target stack, none when it is already over its
    // maximum.
    const int32_t most = typeOf(target)->wCountOrEndureMax;
    // With a maximum of 100, a target of 90 and a source of 30, free is 10: the target becomes 100
    // and the source keeps 20. A target of 120 gives free 0 instead of -20, and nothing moves.
    const int32_t free = std::max(0, most - static_cast<int32_t>(target.wCountOrEndure));
    if (free >= source.wCountOrEndure) {
      target.wCountOrEndure = static_cast<uint16_t>(target.wCountOrEndure + source.wCountOrEndure);
      source.clear();
      // The scripts hear of a merge only when it uses up the source stack.
      callItemManager("delBankItem", kLabel, from);
    } else {
      target.wCountOrEndure = static_cast<uint16_t>(target.wCountOrEndure + free);
      source.wCountOrEndure = static_cast<uint16_t>(source.wCountOrEndure - free);
    }
  } else {
    std::swap(source, target);
    // The swap carries cSlot along with each record, so both must be set back to the slots they
    // now lie in. A move to an empty slot takes this way too and leaves the source empty.
    source.cSlot = from;
    target.cSlot = to;
    if (source.nID == 0) source.clear();
    callItemManager("moveBankItem", kLabel, from, to);
  }
  refreshSlotCell(to);
  refreshSlotCell(from);
  return 0;
}

// Nothing changes on false: the inventory record must exist and hold an item, the bank slot must
// be usable and empty, and the count must not be 0.
bool CDlgBank::onA2CDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count) {
  CDlgItem* items = CDlgItem::Instance();
  zephrin::Item* record = items != nullptr ? items->GetInvItem(inventorySlot) : nullptr;
  if (record == nullptr || record->nID == 0 || !isUsableSlot(bankSlot) ||
      items_[bankSlot].nID != 0 || count == 0)
    return false;
  playUseSound(*record);
  const zephrin::ItemInfoClient* type = typeOf(*record);
  // Depositing 20 from a stack of 50 is partial and leaves 30 behind; a count of 50 or more takes
  // the whole stack. Charged items follow the same rule with their number of uses, and all other
  // kinds move whole.
  const bool partialStack = isStackableKind(*type) && count < record->wCountOrEndure;
  const bool partialAmount = isChargedKind(*type) && count < record->numberOfUses();
  const bool whole = !partialStack && !partialAmount;
  // At this point the item is still in the inventory and the bank slot is empty.
  callItemManager("moveItemToBank", "CDlgBank::onA2CDeposit", inventorySlot, bankSlot, whole);
  zephrin::Item& banked = items_[bankSlot];
  // The whole record is copied first, so a split part keeps every other property of its origin;
  // only the slot and the amount are then corrected.
  banked = *record;
  banked.cSlot = bankSlot;
  if (partialStack) {
    record->wCountOrEndure = static_cast<uint16_t>(record->wCountOrEndure - count);
    banked.wCountOrEndure = static_cast<uint16_t>(count);
  } else if (partialAmount) {
    record->setNumberOfUses(record->numberOfUses() - count);
    banked.setNumberOfUses(count);
  } else {
    record->clear();
  }
  // The deposit's wait is over: its slot is free again.
  items->setInvItemIsLock(inventorySlot, false);
  // A pending deposit of another inventory slot is left waiting.
  if (pending_.inventorySlot == inventorySlot) pending_ = PendingDeposit{};
  items->refreshSlotCell(inventorySlot);
  refreshSlotCell(bankSlot);
  refreshCraftingDialogs(inventorySlot, kNone);
  return true;
}

// Withdraws the whole record, never a part of it, and only into an empty inventory slot; there is
// no merging with a stack there.
bool CDlgBank::onA2CWithdraw(uint8_t bankSlot, uint8_t inventorySlot) {
  CDlgItem* items = CDlgItem::Instance();
  zephrin::Item* record = items != nullptr ? items->GetInvItem(inventorySlot) : nullptr;
  if (!isUsableSlot(bankSlot) || items_[bankSlot].nID == 0 || record == nullptr || record->nID != 0)
    return false;
  zephrin::Item& banked = items_[bankSlot];
  playUseSound(banked);
  callItemManager("moveBankToItem", "CDlgBank::onA2CWithdraw", bankSlot, inventorySlot);
  *record = banked;
  // The copy brought the bank's slot number with it, so it has to be replaced by the inventory's.
  record->cSlot = inventorySlot;
  banked.clear();
  setBankItemLock(bankSlot, false);
  items->refreshSlotCell(inventorySlot);
  refreshSlotCell(bankSlot);
  refreshCraftingDialogs(slotToPageCell(bankSlot), kNone);
  return true;
}

int32_t CDlgBank::onA2CAbandon(const uint8_t* message, uint32_t length) {
  cvgame::msg::BankAbandon abandon;
  if (!readMessage(message, length, abandon)) return -1;
  zephrin::Item* record = GetBankItem(abandon.slot);
  // Slot and item id must both agree with the record. A message about an item that has since left
  // the slot gives -1 and removes nothing.
  if (record == nullptr || record->nID == 0 || record->nID != abandon.itemId) return -1;
  // Played before clear(), since the sound is found through the item's id.
  playUseSound(*record);
  record->clear();
  refreshSlotCell(abandon.slot);
  refreshCraftingDialogs(slotToPageCell(abandon.slot), kNone);
  return 0;
}

}  // namespace client::dialogs
