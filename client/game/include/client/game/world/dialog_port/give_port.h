#pragma once
// The gift dialog's operations on the dialog port.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

// The calls of the gift dialog (CDlgGive) that carry texts or records.
class GivePort : public DialogPortGroup {
 public:
  // Opens the dialog to give to the target, with the inventory slot's
  // item (255: without an item).
  virtual bool openGive(const orvix::kernel::bxMPID& target, uint8_t slot) {
    (void)target, (void)slot;
    absent("CDlgGive", "openGive");
    return false;
  }
};

}  // namespace cvgame::world
