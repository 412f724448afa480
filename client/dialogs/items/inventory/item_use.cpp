// The inventory's item use (placeholder until the use chain lands: a use
// only remembers its slot).
#include "client/dialogs/items/dlg_item.h"

namespace client::dialogs {

void CDlgItem::tryUseItem(uint8_t slot) { useSlot_ = slot; }
bool CDlgItem::useItem(uint8_t slot) {
  useSlot_ = slot;
  return false;
}
bool CDlgItem::sendUseItemPacket(uint8_t, client::characters::CClientCharBase*, int32_t, uint8_t) {
  return false;
}
bool CDlgItem::useItemCheckCD(const zephrin::Item&) const { return false; }
void CDlgItem::startEnchant(uint8_t, int32_t) {}
void CDlgItem::onEnchantStart() {}
bool CDlgItem::finishEnchant() { return false; }
bool CDlgItem::applyEnchantToTarget(uint8_t, int32_t) { return false; }
bool CDlgItem::useOnTarget(uint8_t, int32_t) { return false; }
void CDlgItem::useRepairItemOn(int32_t) {}
bool CDlgItem::useOnSignTarget() { return false; }

}  // namespace client::dialogs
