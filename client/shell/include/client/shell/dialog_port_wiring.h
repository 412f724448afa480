#pragma once
// The game's typed dialog port as the client answers it: each group
// operation whose dialog is built calls that dialog; the others keep the
// port's neutral answers. Main thread only.
#include "client/game/world/game_dialog_port.h"

namespace client::shell {

// The client's port, one for the run.
cvgame::world::GameDialogPort& ClientDialogPort();

}  // namespace client::shell
