#pragma once
// The bank's operations on the dialog port: its item list, deposits and withdrawals.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the bank (CDlgBank) that carry texts or records.
class BankPort : public DialogPortGroup {
 public:
};

}  // namespace cvgame::world
