#pragma once
// The system menu's script functions, in the client function registration's
// second group (step 13): "changeGameWindowed" toggles the window mode
// through the display page and saves it, "isGameWindowed" answers the
// page's windowed box, "backToSelect" asks to go back to character
// selection through the menu; and the menu's handler of the cut-line
// message (1326) in the game's message table. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

luabind::scope systemMenuFunctions();
// Adds them to the registration (once).
bool installSystemMenuScripts();
// Makes the menu the message table's handler of the cut-line message
// (null: removes it).
void linkSystemMenuMessages(bool link);

}  // namespace client::hud
