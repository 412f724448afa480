#pragma once
// Where the script function "luaUpdateTeamInfor" sends a team member's
// bar: the team portraits' bar of the player (its MPID), kind 0 HP or 1
// MP, at current of maximum. Until something is set the function does
// nothing but write one Info line. Main thread only.
#include <functional>

#include "orvix/kernel/bx_mpid.h"

namespace cvgame::world {

using TeamInfoUpdate =
    std::function<void(const orvix::kernel::bxMPID& player, int kind, int current, int maximum)>;
void SetTeamInfoUpdate(TeamInfoUpdate update);

}  // namespace cvgame::world
