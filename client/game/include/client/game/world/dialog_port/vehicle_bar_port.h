#pragma once
// The tool bars' operations on the dialog port that the vehicles need:
// the vehicle tool bar (its HP bars and the seat skills' action bar) and
// the switch between it and the main tool bar and experience bar.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the vehicle tool bar (CDlgVehicleMainToolbar), the main
// tool bar (CDlgMainToolbar) and the experience bar (CDlgExpBar).
class VehicleBarPort : public DialogPortGroup {
 public:
  // The vehicle tool bar shown (the main tool bar and the experience bar
  // hidden) or hidden (they shown again).
  virtual void showVehicleToolbar(bool shown) {
    (void)shown;
    absent("CDlgVehicleMainToolbar", "show");
  }
  // Refills the action bar from the local player's seat.
  virtual void resetVehicleActionBar() { absent("CDlgVehicleMainToolbar", "resetActionBar"); }
  // Whether the action bar has an entry at the seat skill index, and that
  // entry's level set.
  virtual bool hasVehicleActionEntry(uint32_t index) {
    (void)index;
    absent("CDlgVehicleMainToolbar", "hasActionEntry");
    return false;
  }
  virtual void setVehicleActionLevel(uint32_t index, uint32_t level) {
    (void)index, (void)level;
    absent("CDlgVehicleMainToolbar", "setActionLevel");
  }
  // An HP bar (0: the root vehicle, 1 and 2: vehicles on its seats) set
  // or cleared.
  virtual void setVehicleHPBar(int32_t bar, int32_t hp, int32_t maxHp) {
    (void)bar, (void)hp, (void)maxHp;
    absent("CDlgVehicleMainToolbar", "setHPBar");
  }
  virtual void clearVehicleHPBar(int32_t bar) {
    (void)bar;
    absent("CDlgVehicleMainToolbar", "clearHPBar");
  }
};

}  // namespace cvgame::world
