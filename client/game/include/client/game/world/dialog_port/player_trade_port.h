#pragma once
// The player trade's operations on the dialog port.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the trade between players (CDlgTradePlayer) that carry texts or records.
class PlayerTradePort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
