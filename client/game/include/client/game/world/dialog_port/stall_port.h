#pragma once
// The stalls' operations on the dialog port: the own stall and another player's.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

// The calls of the stalls (CDlgStall, CDlgStallBuy).
class StallPort : public DialogPortGroup {
 public:
  // The user's stall sold an item to the buyer (the two bytes are the
  // stall's own).
  virtual bool onSaleOut(uint8_t first, uint8_t second, const orvix::kernel::bxMPID& buyer,
                         uint32_t itemId) {
    (void)first, (void)second, (void)buyer, (void)itemId;
    absent("CDlgStall", "onSaleOut");
    return false;
  }
  // The user bought from the seller's stall.
  virtual bool onBought(const orvix::kernel::bxMPID& seller, uint8_t first, uint8_t second) {
    (void)seller, (void)first, (void)second;
    absent("CDlgStallBuy", "onBought");
    return false;
  }
  // Whether the stall-buy dialog is shown for the seller.
  virtual bool showsSeller(const orvix::kernel::bxMPID& seller) {
    (void)seller;
    absent("CDlgStallBuy", "showsSeller");
    return false;
  }
  // Whether the user's stall dialog is shown (false while no stall answers).
  virtual bool stallShown() {
    absent("CDlgStall", "shown");
    return false;
  }
  // Hides the user's stall dialog.
  virtual void hideStall() { absent("CDlgStall", "hide"); }
  // The user's stall opened (true) or closed (false).
  virtual void setStallOpened(bool opened) {
    (void)opened;
    absent("CDlgStall", "setOpened");
  }
  // Hides the stall-buy dialog.
  virtual void hideStallBuy() { absent("CDlgStallBuy", "hide"); }
};

}  // namespace cvgame::world
