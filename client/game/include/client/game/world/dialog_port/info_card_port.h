#pragma once
// The information card's operations on the dialog port.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of another player's information card (CDlgInfoCard) that carry texts or records.
class InfoCardPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
