// An inventory cell dropped on an action bar.
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/hud/actionbar/action_bar_info.h"

namespace client::dialogs {

bool CDlgItem::acceptDragToSpeedBar(orvix::engine::Widget* source, int32_t cell,
                                    client::hud::ActionBarInfo& target) const {
  EquipDragSource dragged;
  // The cell must lie on the page and its slot within the room.
  if (!getDragActionInfo(source, cell, dragged)) return false;
  target._cType = client::hud::kBarItem;
  target.setItemId(dragged.itemId);
  target._nItemUID = dragged.uid;
  target._nRefPos = -1;
  return true;
}

}  // namespace client::dialogs
