#pragma once
// The action-bar records as the scripts see them: "SpeedBarInfo" with the
// wire fields, "ActionBarInfo" over it with the check results and its
// methods, and "ActionBarVehicleInfo". One registration, in the binding
// step of the skill and bar classes. Main thread only.
namespace client::hud {

inline constexpr int kActionBarBindingStep = 7;

// Registers the classes in the script manager's current state.
void regActionBarLua();
// Adds regActionBarLua to its binding step (once).
void installActionBarLuaBinding();

}  // namespace client::hud
