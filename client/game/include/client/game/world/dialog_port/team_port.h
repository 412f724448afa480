#pragma once
// The teams' operations on the dialog port: the team portraits and head
// icons, the GM hint and the wedding dialogs.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

class TeamPort : public DialogPortGroup {};

}  // namespace cvgame::world
