#pragma once
// The GM console's client-side targets as the client answers them: the
// game object's own, with the effect scripts of files run by the effects
// manager. Main thread only.
#include "client/game/world/gm_console_targets.h"

namespace client::shell {

// The client's targets, one for the run.
cvgame::world::GmConsoleTargets& ClientConsoleTargets();

}  // namespace client::shell
