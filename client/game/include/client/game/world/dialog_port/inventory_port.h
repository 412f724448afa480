#pragma once
// The inventory's operations on the dialog port: its slots, locks and counts.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the inventory (CDlgItem) that carry texts or records.
class InventoryPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
