#pragma once
// The NPC shop's operations on the dialog port: its title.
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the NPC shop (CDlgTradeNPC) that carry texts or records.
// Its scalar calls (shop flag, list id, the two open forms, shown, the
// page wait and the page refresh) go through the dialogs point.
class NpcShopPort : public DialogPortGroup {
 public:
  // The shop's title: the NPC's name, or the VIP shop's text.
  virtual void setTitle(const std::string& /*title*/) { absent("CDlgTradeNPC", "setTitle"); }
};

}  // namespace cvgame::world
