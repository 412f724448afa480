#pragma once
// The player's home in the running client: the home's services answered by
// the game object, the string table, the item table, the sounds, the
// tooltip and the dialog port, and the home's message handler linked.
// Main thread only.
#include "client/game/home/client_home.h"
#include "client/game/world/game_dialog_port.h"

namespace client::shell {

// The home's services over a dialog port (the client's port in the
// program): the inventory, pet and window operations go to the port, the
// rest to the running game and the tables.
cvgame::home::ClientHomeServices HomeServicesOver(cvgame::world::GameDialogPort& port);

// Links the home messages (start-up, before the data folders are mounted:
// the home is made on the first message).
void WireHome();
// Fills the one home's services over the client's dialog port; the home
// is made here with the data folder's configuration, so this runs once the
// folders are mounted (the game's creation).
void InstallHomeServices();

}  // namespace client::shell
