#pragma once
// The script functions of the delays and the frame-rate hint, in the
// client function registration's second group (step 13): "FPS" toggles
// the frame-rate hint, "getAverageDelay" answers the average ping in ms;
// and the delays' handler of the server's delay check (1287) in the
// game's message table. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

luabind::scope networkDelayFunctions();
// Adds them to the registration (once).
bool installNetworkDelayScripts();
// Makes NetworkDelay the message table's handler of the delay check
// (false: removes it).
void linkNetworkDelayMessages(bool link);

}  // namespace client::hud
