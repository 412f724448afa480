// The user's equipment records: the equipment dialog's, through the user
// dialogs, which also move them on the server's equip and take-off.
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"

namespace client::characters {

namespace {
constexpr int32_t kEquipRecordCount = 28;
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

}  // namespace client::characters
