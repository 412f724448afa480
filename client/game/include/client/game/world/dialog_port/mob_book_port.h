#pragma once
// The monster book's operations on the dialog port: the teleport's price.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the monster book (CDlgMobBook).
class MobBookPort : public DialogPortGroup {
 public:
  // How many crystals the book's teleport to the chosen monster takes
  // (0 while no book answers).
  virtual uint32_t mobBookTeleportCrystals() {
    absent("CDlgMobBook", "ClacRemoveCrystalCount");
    return 0;
  }
};

}  // namespace cvgame::world
