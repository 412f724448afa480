#pragma once
// The NPC dialog's operations on the dialog port: its name, content and portrait.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the NPC dialog (CDlgNPC) that carry texts or records.
class NpcDialogPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
