// The server's confirmations that move records between the inventory and
// the equipment: an equip or swap (341) and a take-off (342). The counts
// of occupied records over both stay as they were, except that a
// take-off without a slot removes the item.
#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "equip_world.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// The inventory's usable record of a slot, or null with an Error line.
zephrin::Item* usableSlot(const char* handler, uint8_t slot) {
  CDlgItem* items = CDlgItem::Instance();
  zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (record == nullptr)
    orvix::kernel::LogError("[CDlgEquip::%s] inventory slot %d is not usable\r\n", handler, slot);
  return record;
}

bool refuseIndex(const char* handler, uint8_t index) {
  if (index < kEquipRecords) return false;
  orvix::kernel::LogError("[CDlgEquip::%s] record index %d is no record\r\n", handler, index);
  return true;
}

}  // namespace

bool CDlgEquip::OnA2CEquip(uint8_t index, uint8_t slot) {
  if (refuseIndex("OnA2CEquip", index)) return false;
  zephrin::Item* carried = usableSlot("OnA2CEquip", slot);
  if (carried == nullptr) return false;
  client::characters::CClientCharUser* user = inventory_steps::user();
  const zephrin::Item old = m_aEquip[index];
  CDlgItem* items = CDlgItem::existing();
  if (old.nID != 0 && user != nullptr) user->setAttributeByRemoveEquip(index);
  m_aEquip[index] = *carried;
  m_aEquip[index].cSlot = index;
  if (old.nID == 0) {
    carried->nID = 0;
    carried->nUID = 0;
  } else {
    *carried = old;
    carried->cSlot = slot;
    if (items->isPromptShown()) items->setPromptDirty(true);
  }
  equip_world::itemManager("moveItemToEquip", slot, index);
  if (user != nullptr) user->setAttributeByAddEquip(index);
  items->refreshSlotCell(slot);
  equip_world::afterMove(slot);
  if (index / kEquipPositions == shownSet()) updateCell(index, 1, true);
  inventory_steps::refreshNpcQuestMarks();
  equip_world::postEvent(kEventEquipped, index, slot);
  return true;
}

bool CDlgEquip::OnA2CUnequip(uint8_t index, uint8_t slot) {
  if (refuseIndex("OnA2CUnequip", index)) return false;
  client::characters::CClientCharUser* user = inventory_steps::user();
  if (slot != CDlgItem::kNone) {
    zephrin::Item* carried = usableSlot("OnA2CUnequip", slot);
    if (carried == nullptr) return false;
    // Taking the record over a carried item would lose that item.
    if (carried->nID != 0) {
      orvix::kernel::LogError("[CDlgEquip::OnA2CUnequip]%d已经有物品了. \n", slot);
      return false;
    }
    *carried = m_aEquip[index];
    carried->cSlot = slot;
    CDlgItem::existing()->refreshSlotCell(slot);
    if (user != nullptr) {
      user->setAttributeByRemoveEquip(index);
      equip_world::itemManager("moveEquipToItem", index, slot);
    }
  }
  equip_world::itemManager("delEquipItem", index);
  m_aEquip[index].nID = 0;
  m_aEquip[index].nUID = 0;
  updateCell(index, 1, true);
  setPromptDirty(true);
  equip_world::afterMove(slot);
  inventory_steps::refreshNpcQuestMarks();
  equip_world::postEvent(kEventUnequipped, index, slot);
  return true;
}

}  // namespace client::dialogs
