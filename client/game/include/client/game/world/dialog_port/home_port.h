#pragma once
// The home's operations on the dialog port: the GM console's home value
// and the home storage windows.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the client's home record (ClientHome) and of its storage
// windows (CDlgHomeItem, CDlgHomePet).
class HomePort : public DialogPortGroup {
 public:
  // The GM console's home value (its feed time) stored in the home, which
  // fetches the home pet window anew.
  virtual void setHomeFeedTime(int32_t value) {
    (void)value;
    absent("ClientHome", "setFeedTime");
  }
  // Redraws the home storage window's cell of a home item slot when the
  // slot is on its shown page.
  virtual void refreshHomeItemCell(uint8_t slot) {
    (void)slot;
    absent("CDlgHomeItem", "updateCell");
  }
  // Fetches the home pet window anew.
  virtual void fetchHomePets() { absent("CDlgHomePet", "fetch"); }
};

}  // namespace cvgame::world
