#pragma once
// The stalls' operations on the dialog port: the own stall and another player's.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the stalls (CDlgStall, CDlgStallBuy) that carry texts or records.
class StallPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
