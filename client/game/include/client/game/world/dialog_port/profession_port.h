#pragma once
// The profession dialog's operations on the dialog port.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the profession dialog (CDlgProfession) that carry texts or records.
class ProfessionPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
