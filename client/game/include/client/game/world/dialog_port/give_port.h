#pragma once
// The gift dialog's operations on the dialog port.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the gift dialog (CDlgGive) that carry texts or records.
class GivePort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
