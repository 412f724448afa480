#pragma once
// The item mall's operations on the dialog port: whether it is shown, its
// hiding and its open request.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the item mall (CItemMall).
class MallPort : public DialogPortGroup {
 public:
  // Whether the mall is shown (false while no mall answers).
  virtual bool mallShown() {
    absent("CItemMall", "isShow");
    return false;
  }
  virtual void hideMall() { absent("CItemMall", "hide"); }
  // Sends the mall's open request (656, the id alone).
  virtual void requestMallOpen() { absent("CItemMall", "requestOpen"); }
};

}  // namespace cvgame::world
