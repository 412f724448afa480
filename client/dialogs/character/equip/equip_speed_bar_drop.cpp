// An equipment cell of the shown set dropped on an action bar.
#include "client/dialogs/character/equip_dialog.h"
#include "client/hud/actionbar/action_bar_info.h"

namespace client::dialogs {

bool CDlgEquip::acceptDragToSpeedBar(orvix::engine::Widget* source,
                                     client::hud::ActionBarInfo& target) {
  EquipDragSource dragged;
  if (!getDragSourceInfo(source, dragged)) return false;
  target._cType = client::hud::kBarEquipped;
  target.setItemId(dragged.itemId);
  target._nItemUID = dragged.uid;
  // The position within the set (0..13), not the record index.
  target._nRefPos = static_cast<int32_t>(isDragFromEquip(source));
  return true;
}

}  // namespace client::dialogs
