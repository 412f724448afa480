#pragma once
// The select dialog among the scripts: the class "DlgResurrentSelect" with
// its one method "luaSetBufferResurrect", and the global
// "DLG_RESURRENT_SELECT" holding the dialog (made when the scripts are
// registered). Main thread only.
struct lua_State;

namespace client::hud {

inline constexpr int kResurrectionBindingStep = 29;

// Registers the class and the global in the state.
void RegisterResurrectionScripts(lua_State* L);

}  // namespace client::hud
