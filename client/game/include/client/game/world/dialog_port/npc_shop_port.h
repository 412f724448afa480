#pragma once
// The NPC shop's operations on the dialog port: its list, title, open forms and page.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the NPC shop (CDlgTradeNPC) that carry texts or records.
class NpcShopPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
