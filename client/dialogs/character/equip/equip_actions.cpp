// The equipment's equip and take-off (placeholder until they land).
#include "client/dialogs/character/equip_dialog.h"

namespace client::dialogs {

void CDlgEquip::sendEquipMsg(uint8_t, uint8_t) {}
bool CDlgEquip::Unequip(uint8_t, uint8_t, bool) { return false; }

}  // namespace client::dialogs
