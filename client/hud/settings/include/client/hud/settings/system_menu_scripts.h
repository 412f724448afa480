#pragma once
// The system menu's script functions, in the client function registration's
// second group (step 13): "changeGameWindowed" toggles the window mode
// through the display page and saves it, "isGameWindowed" answers the
// page's windowed box, "backToSelect" asks to go back to character
// selection through the menu. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

luabind::scope systemMenuFunctions();
// Adds them to the registration (once).
bool installSystemMenuScripts();

}  // namespace client::hud
