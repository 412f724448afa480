#pragma once
// The action-bar records as the scripts see them: "SpeedBarInfo" with the
// wire fields, "ActionBarInfo" over it with the check results and its
// methods, and "ActionBarVehicleInfo". One registration, in the binding
// step of the skill and bar classes. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

inline constexpr int kActionBarBindingStep = 7;

// Registers the classes in the script manager's current state.
void regActionBarLua();
// The bars for the scripts: class "CDlgSpeedBar" ("updateCD", "updateAll",
// "getActionBarInfo", "updateActionBarInfoToServer")
// and the function "getDlgSpeedBar", which the dialog step's one list
// holds at their places; regSpeedBarDialogLua registers the two alone.
// The functions "GetSpeedBar", "UpdateSpeedBar" and "updateSpeedbarShine"
// join the client function step.
inline constexpr int kSpeedBarFunctionStep = 13;
luabind::scope speedBarDialogClass();
luabind::scope speedBarDialogFunction();
void regSpeedBarDialogLua();
void regSpeedBarFunctionsLua();

// Adds the record classes and the client functions to their binding steps
// (once); the dialog step's list adds the bar's dialog part.
void installActionBarLuaBinding();

}  // namespace client::hud
