#pragma once
// The main tool bar for the scripts: the class "MainToolbar" (the tool
// bars' shared base, on the engine's "CDlgSingleton") and the function
// "setSoulOrb" (position, maximum) on the tool bar's instance, which the
// dialog step's one list holds at their places. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

luabind::scope mainToolbarClass();
luabind::scope soulOrbFunction();

}  // namespace client::hud
