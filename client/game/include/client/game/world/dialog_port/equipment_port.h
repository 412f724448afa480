#pragma once
// The equipment dialog's operations on the dialog port: equipment moves and shown sets.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the equipment dialog (CDlgEquip) that carry texts or records.
class EquipmentPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
