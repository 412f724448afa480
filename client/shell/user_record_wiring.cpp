// The local player's record through the user dialogs' rows.
#include "client/shell/user_record_wiring.h"

#include "client/dialogs/character/equip_dialog.h"

namespace client::shell {

namespace {
client::dialogs::CDlgEquip* equipDialog() { return client::dialogs::CDlgEquip::Instance(); }
}  // namespace

zephrin::PlayerData* ClientUserRecord() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  return equip != nullptr ? equip->getUserProperty() : nullptr;
}

zephrin::PlayerData* ClientUserDialogs::playerData() { return ClientUserRecord(); }

zephrin::Item* ClientUserDialogs::equipItem(int32_t position) {
  client::dialogs::CDlgEquip* equip = equipDialog();
  if (equip == nullptr || position < 0 || position > 255) return nullptr;
  return equip->getEquipItem(static_cast<uint8_t>(position));
}

zephrin::Item* ClientUserDialogs::equipArray() {
  client::dialogs::CDlgEquip* equip = equipDialog();
  return equip != nullptr ? equip->getEquipArray() : nullptr;
}

void WireUserRecord() {
  static ClientUserDialogs dialogs;
  client::characters::setUserDialogs(&dialogs);
}

}  // namespace client::shell
