#pragma once
// The information card's operations on the dialog port.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

// The calls of another player's information card (CDlgInfoCard) that carry texts or records.
class InfoCardPort : public DialogPortGroup {
 public:
  // Whether the card is there, shown, and shows the player.
  virtual bool showsPlayer(const orvix::kernel::bxMPID& player) {
    (void)player;
    absent("CDlgInfoCard", "showsPlayer");
    return false;
  }
  // The shown player's equipment changed; its shown set changed.
  virtual bool UpdateChangeEquip() {
    absent("CDlgInfoCard", "UpdateChangeEquip");
    return false;
  }
  virtual bool UpdateChangeEquipSet(uint8_t set) {
    (void)set;
    absent("CDlgInfoCard", "UpdateChangeEquipSet");
    return false;
  }
};

}  // namespace cvgame::world
