#pragma once
// The equipment dialog's operations on the dialog port: equipment moves, shown sets
// and the lock while making.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the equipment dialog (CDlgEquip).
class EquipmentPort : public DialogPortGroup {
 public:
  // The user's item went from the inventory slot to the equipment
  // position; and back.
  virtual bool OnA2CEquip(uint8_t position, uint8_t inventorySlot) {
    (void)position, (void)inventorySlot;
    absent("CDlgEquip", "OnA2CEquip");
    return false;
  }
  virtual bool OnA2CUnequip(uint8_t position, uint8_t inventorySlot) {
    (void)position, (void)inventorySlot;
    absent("CDlgEquip", "OnA2CUnequip");
    return false;
  }
  // The dialog shows the equipment set (refresh: redraw it at once).
  virtual bool showEquipSet(uint8_t set, bool refresh) {
    (void)set, (void)refresh;
    absent("CDlgEquip", "showEquipSet");
    return false;
  }
  // Locks the equipment while the user makes an item, and frees it when
  // the making stops.
  virtual void lockEquipForMaking() { absent("CDlgEquip", "lockForMaking"); }
  virtual void unlockEquipForMaking() { absent("CDlgEquip", "unlockForMaking"); }
  // The user's record has arrived with the world entry: the equipment may
  // be changed again.
  virtual void enableEquip() { absent("CDlgEquip", "enableEquip"); }
  // The local player is set up from the world entry: the record's values
  // go into it and it wears the record's title.
  virtual void pushUserProperties() { absent("CDlgEquip", "pushUserProperties"); }
  // Shows the user's HP and MP maxima again on the portrait and the
  // character panel.
  virtual void refreshUserHPMP() { absent("CDlgEquip", "refreshUserHPMP"); }
};

}  // namespace cvgame::world
