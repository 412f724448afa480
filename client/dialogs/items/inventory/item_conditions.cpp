// The inventory's use conditions (placeholder until the condition table
// lands: every condition holds).
#include "client/dialogs/items/dlg_item.h"

namespace client::dialogs {

bool CDlgItem::testCondition(uint8_t, uint32_t, uint8_t, uint8_t, uint8_t, uint8_t,
                             const UseTarget&, const zephrin::ItemInfoBase*) {
  return true;
}

int32_t CDlgItem::findItemSlot(uint32_t) const { return -1; }

bool CDlgItem::hasItemCount(uint32_t, int32_t) const { return false; }

}  // namespace client::dialogs
