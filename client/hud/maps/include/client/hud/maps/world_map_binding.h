#pragma once
// The world map for the scripts: the class "CDlgMap" on "CDlgBase" with
// its eighteen methods, step 21 of the master registration. Main thread
// only.
#include <lua.h>

namespace client::hud {

inline constexpr int kWorldMapBindingStep = 21;

// Registers the class into the state.
void RegisterWorldMapScripts(lua_State* L);
// Puts the registration of the manager's current state into step 21.
void installWorldMapBinding();

}  // namespace client::hud
