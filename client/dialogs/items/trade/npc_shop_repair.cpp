// The repair at the NPC shop: one inventory item (321) or one equipment
// record (343), every worn record, the price by formula 15 and the
// repair-all button's state.
#include <cmath>
#include <cstdint>
#include <span>

#include "client/data/item_db.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_npc.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/kernel/logger.h"
#include "zephrin/formula_manager.h"

namespace client::dialogs::CDlgTradeNPCFix {

using inventory_steps::hint;

namespace {

const zephrin::ItemInfoClient* typeOf(const zephrin::Item& item) {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

// One matching bit of the kind is enough.
bool repairable(const zephrin::ItemInfoBase& type) { return (type.nType & kRepairableKinds) != 0; }

// A type whose maximum is kNoWear or above doesn't wear. For the others, a record at 37 of 50 is
// damaged and one at 50 of 50 is not.
bool damaged(const zephrin::Item& record, const zephrin::ItemInfoBase& type) {
  return type.wCountOrEndureMax < kNoWear && record.wCountOrEndure != record.wCurrEndureMax;
}

// These two slots may hold items of a kind that can't be repaired, so the callers skip them
// without logging an error.
bool holy(uint8_t slot) { return slot == kHoly1 || slot == kHoly2; }

// The equipment record of the slot when it holds an item.
const zephrin::Item* wornRecord(uint8_t slot) {
  CDlgEquip* equip = CDlgEquip::Instance();
  const zephrin::Item* record = equip != nullptr ? equip->getEquipItem(slot) : nullptr;
  return record != nullptr && record->nID != 0 ? record : nullptr;
}

}  // namespace

// The order of the tests decides which hint the player sees: the never-repaired flag wins over the
// kind, and the kind over the wear. Only a request is sent; the record itself is not changed here.
void fixItem(uint8_t slot) {
  CDlgItem* items = CDlgItem::Instance();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  const zephrin::ItemInfoClient* type = typeOf(*record);
  if (type == nullptr) return;
  if ((type->flags & kNeverRepaired) != 0) {
    hint("ITEM_CAN_NOT_FIX");
    return;
  }
  if (!repairable(*type)) {
    hint("STRING_CANNOT_FIX");
    return;
  }
  if (damaged(*record, *type)) {
    sendInventoryRequest(cvgame::msg::ItemFixRequest{.slot = slot});
    return;
  }
  hint("STRING_NONEED_FIX");
}

// Unlike fixItem, this gives no hint for an undamaged record. fixAllEquip calls it for every slot,
// and a hint for each sound piece would flood the player.
void fixEquip(uint8_t slot) {
  const zephrin::Item* record = wornRecord(slot);
  if (record == nullptr) return;
  const zephrin::ItemInfoClient* type = typeOf(*record);
  if (type == nullptr) return;
  if ((type->flags & kNeverRepaired) != 0) {
    hint("ITEM_CAN_NOT_FIX");
    return;
  }
  if (!repairable(*type)) {
    if (!holy(slot))
      orvix::kernel::LogError("[CDlgTradeNPCFix::fixEquip] 装备栏里面竟然不是装备%d!!!\r\n",
                              record->nID);
    return;
  }
  if (damaged(*record, *type)) sendInventoryRequest(cvgame::msg::EquipFixRequest{.index = slot});
}

void fixAllEquip() {
  // Each damaged record gets its own request; empty slots and undamaged records send nothing.
  for (int32_t slot = 0; slot < kEquipSlots; ++slot) fixEquip(static_cast<uint8_t>(slot));
}

// Zero stands for nothing to pay: no item, an unknown type, a kind without repair or wear, or a
// record already at its maximum. The button's state and the total both build on that.
uint32_t getFixPrice(const zephrin::Item* record) {
  if (record == nullptr || record->nID == 0) return 0;
  const zephrin::ItemInfoClient* type = typeOf(*record);
  if (type == nullptr || !repairable(*type) || type->wCountOrEndureMax == kNoWear ||
      record->wCountOrEndure >= record->wCurrEndureMax)
    return 0;
  const CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  // The formula takes its inputs by position: current endurance, current maximum, the shop's
  // repair rate and the type's price. Without a shop the rate is 0.
  const double arguments[4] = {static_cast<double>(record->wCountOrEndure),
                               static_cast<double>(record->wCurrEndureMax),
                               static_cast<double>(shop != nullptr ? shop->repairRate() : 0),
                               static_cast<double>(type->price)};
  double price = 0.0;
  double* results[1] = {&price};
  zephrin::FormulaManager::getInstance().getResult(kPriceFormula, arguments, results);
  // A price that is no finite number costs 0; one beyond the 32 bits the
  // most they hold.
  if (!std::isfinite(price) || price <= 0.0) return 0;
  // The limit is tested before the cast because converting a double beyond the range of the
  // integer type is undefined in C++.
  if (price >= 4294967295.0) return UINT32_MAX;
  // Fractions are dropped: 12.9 costs 12, and 0.4 costs 0 and so counts as no repair needed.
  return static_cast<uint32_t>(std::trunc(price));
}

uint64_t getPriceToFixAllEquip() {
  // One price can reach UINT32_MAX, so two of them could already overflow 32 bits. Empty slots
  // come as null and add 0.
  uint64_t sum = 0;
  for (int32_t slot = 0; slot < kEquipSlots; ++slot)
    sum += getFixPrice(wornRecord(static_cast<uint8_t>(slot)));
  return sum;
}

// The repair-all button is enabled when at least one worn record has a price above 0. Only its
// enabled state is set here; showRepairButtons decides whether it is visible.
void Show() {
  CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  if (shop == nullptr || !CDlgTradeNPC::isShow()) return;
  bool needed = false;
  for (int32_t slot = 0; slot < kEquipSlots && !needed; ++slot) {
    const zephrin::Item* record = wornRecord(static_cast<uint8_t>(slot));
    if (record == nullptr) continue;
    const zephrin::ItemInfoClient* type = typeOf(*record);
    if (type == nullptr) continue;
    if (!repairable(*type)) {
      if (!holy(static_cast<uint8_t>(slot)))
        orvix::kernel::LogError("[CDlgTradeNPCFix::Show] 装备栏里面竟然不是装备%d!!!\r\n",
                                record->nID);
      continue;
    }
    if (type->wCountOrEndureMax == kNoWear) continue;
    // The loop's condition reads this, so the search stops at the first record that costs
    // something.
    needed = getFixPrice(record) > 0;
  }
  if (orvix::engine::GUI_button* button = shop->allFixButton()) button->setEnable(needed);
}

}  // namespace client::dialogs::CDlgTradeNPCFix
