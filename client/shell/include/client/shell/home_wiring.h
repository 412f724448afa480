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

// Fills the one home's services over the client's dialog port and links
// the home messages.
void WireHome();

}  // namespace client::shell
