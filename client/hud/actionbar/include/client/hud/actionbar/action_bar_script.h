#pragma once
// The action-bar records as the scripts see them: "SpeedBarInfo" with the
// wire fields, "ActionBarInfo" over it with the check results and its
// methods, and "ActionBarVehicleInfo". The skill book's list of the skill
// and bar classes holds them at their places. Main thread only.
#include <luabind/scope.hpp>

namespace client::hud {

// The three classes in their order, each base first.
luabind::scope actionBarScope();
// Registers the three alone in the script manager's current state, for a
// program without the skill book; the client registers them with the
// skill book's list instead, and a state never takes both.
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

// Adds the client functions to their binding step (once); the dialog
// step's list adds the bar's dialog part, the skill book's list the record
// classes.
void installActionBarLuaBinding();

}  // namespace client::hud
