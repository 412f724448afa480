// The user's equipment records: the equipment dialog's, through the user
// dialogs, which also move them on the server's equip and take-off; and
// the cooldown of the weapon worn.
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"

namespace client::characters {

namespace {
constexpr int32_t kEquipRecordCount = 28;
constexpr int32_t kWeaponPosition = 7;
// The cooldown id of a weapon that is not there or not in the item table.
constexpr uint32_t kNoWeaponCooldown = 1;
}  // namespace

zephrin::Item* CClientCharUser::getEquipArray() {
  if (zephrin::Item* records = userDialogs().equipArray()) return records;
  return CClientCharPlayer::getEquipArray();
}

zephrin::Item* CClientCharUser::GetEquip(int32_t position) {
  if (position < 0 || position >= kEquipRecordCount) return nullptr;
  if (zephrin::Item* records = userDialogs().equipArray()) return records + position;
  return CClientCharPlayer::GetEquip(position);
}

zephrin::Item* CClientCharUser::getEquipSlot(int32_t position) { return GetEquip(position); }

bool CClientCharUser::addEquip(const zephrin::Item& item, uint8_t inventorySlot) {
  return userDialogs().equipFromInventory(item.cSlot, inventorySlot);
}

bool CClientCharUser::removeEquip(int32_t position, uint8_t inventorySlot) {
  return userDialogs().unequipToInventory(position, inventorySlot);
}

uint32_t CClientCharUser::getWeaponCDID() {
  const zephrin::Item* weapon = GetEquip(kWeaponPosition);
  if (weapon == nullptr || weapon->nID == 0) return kNoWeaponCooldown;
  // The table answers an unknown id with its default record.
  const zephrin::ItemInfoClient* info = cvdata::ItemDBClient::instance().getItemInfo(weapon->nID);
  if (info == nullptr || info->nID != weapon->nID) return kNoWeaponCooldown;
  return info->cooldownId;
}

}  // namespace client::characters
