#pragma once
// The player trade's operations on the dialog port.
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "orvix/kernel/bx_mpid.h"

namespace orvix::engine {
class CMsgBox;
}

namespace cvgame::world {

// The calls of the trade between players (CDlgTradePlayer).
class PlayerTradePort : public DialogPortGroup {
 public:
  // The question box of another player's request, which the dialog closes
  // when a trade starts (the box is the toolkit's; null forgets it).
  virtual bool setRequestBox(orvix::engine::CMsgBox* box) {
    (void)box;
    absent("CDlgTradePlayer", "setRequestBox");
    return false;
  }
  // The trade's two sides before the dialog shows.
  virtual bool prepareTrade(const std::string& userName, const std::string& partnerName,
                            const orvix::kernel::bxMPID& partner) {
    (void)userName, (void)partnerName, (void)partner;
    absent("CDlgTradePlayer", "prepareTrade");
    return false;
  }
  // Shows the trade once its two sides are prepared.
  virtual void showPlayerTrade() { absent("CDlgTradePlayer", "show"); }
};

}  // namespace cvgame::world
