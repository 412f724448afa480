#pragma once
// The crafting dialogs' operations on the dialog port.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the manufacture and disenchant dialogs (CDlgManufacture, CDlgDisenchant) that carry
// texts or records.
class CraftPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
