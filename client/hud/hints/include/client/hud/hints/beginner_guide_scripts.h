#pragma once
// The beginner guide's hint buttons for the scripts: the class
// "CDlgBeginnerGuideHint" (on the engine's "CDlgSingleton") with
// "addNewHint" and "removeHint", which the dialog step's one list holds at
// its place, and the global "DLG_BEGINNER_GUIDE_HINT" set to the dialog.
// Main thread only.
#include <luabind/scope.hpp>

struct lua_State;

namespace client::hud {

luabind::scope beginnerGuideHintClass();
// Sets the global to CDlgBeginnerGuideHint::Instance (creating it); the
// class must be registered first.
void SetBeginnerGuideHintGlobal(lua_State* L);

}  // namespace client::hud
