#pragma once
// The skill and action-bar classes for the scripts, one list in binding
// step 7: the skill book's functions "GetClientSkill", "GetSkillInfo" and
// "GetSkillIndex", the bars' "SpeedBarInfo", "ActionBarInfo" and
// "ActionBarVehicleInfo", and the book's record "SkillInfoClient" (on the
// game-logic library's "SkillInfo" of step 3). Main thread only.

namespace client::dialogs {

inline constexpr int kSkillActionBarBindingStep = 7;

// Registers the list once in the script manager's current state.
void regSkillActionBarLua();
// Puts the registration into its binding step, once.
bool installSkillActionBarLuaBinding();

}  // namespace client::dialogs
