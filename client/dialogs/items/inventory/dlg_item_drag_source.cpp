// The action bar's description of an item dragged out of the inventory.
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"

namespace client::dialogs {

bool CDlgItem::getDragActionInfo(const orvix::engine::Widget* widget, int32_t cell,
                                 EquipDragSource& out) const {
  if (widget == nullptr || widget != grid_.get()) return false;
  // A cell outside the page would wrap onto another slot.
  const zephrin::Item* item = GetInvItem(getSlotByCellPos(cell));
  if (item == nullptr || item->nID == 0) return false;
  out.sourceKind = kDragSourceInventory;
  out.itemId = item->nID;
  out.uid = item->nUID;
  out.index = -1;
  return true;
}

}  // namespace client::dialogs
