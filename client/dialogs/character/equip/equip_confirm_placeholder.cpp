// The server's equip and take-off confirmations (placeholder until they
// land: nothing moves).
#include "client/dialogs/character/equip_dialog.h"

namespace client::dialogs {

void CDlgEquip::OnA2CEquip(uint8_t, uint8_t) {}
void CDlgEquip::OnA2CUnequip(uint8_t, uint8_t) {}

}  // namespace client::dialogs
