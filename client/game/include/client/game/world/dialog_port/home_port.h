#pragma once
// The client home's operations on the dialog port: its feed time.
#include <cstdint>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the client's home record and its view (ClientHome).
class HomePort : public DialogPortGroup {
 public:
  // Stores the home's feed time and refreshes the home's view.
  virtual void setHomeFeedTime(int32_t value) {
    (void)value;
    absent("ClientHome", "setFeedTime");
  }
};

}  // namespace cvgame::world
