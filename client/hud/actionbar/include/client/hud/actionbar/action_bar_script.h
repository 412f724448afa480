#pragma once
// The action-bar records as the scripts see them: "SpeedBarInfo" with the
// wire fields, "ActionBarInfo" over it with the check results and its
// methods, and "ActionBarVehicleInfo". One registration, in the binding
// step of the skill and bar classes. Main thread only.
namespace client::hud {

inline constexpr int kActionBarBindingStep = 7;

// Registers the classes in the script manager's current state.
void regActionBarLua();
// The bars for the scripts: class "CDlgSpeedBar" ("updateCD", "updateAll")
// and the function "getDlgSpeedBar" (dialog step), the functions
// "GetSpeedBar", "UpdateSpeedBar" and "updateSpeedbarShine" (client
// function step).
inline constexpr int kSpeedBarDialogStep = 26;
inline constexpr int kSpeedBarFunctionStep = 13;
void regSpeedBarDialogLua();
void regSpeedBarFunctionsLua();

// Adds the registrations to their binding steps (once).
void installActionBarLuaBinding();

}  // namespace client::hud
