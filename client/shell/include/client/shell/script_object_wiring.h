#pragma once
// The script classes and globals that the client's objects give the master
// registration: the map dot class "GUI_dot" (step 4), and in the client
// function registration the main view's class "MyView", its object "g_View"
// and the context menu "DLG_POPUPMENU".
struct lua_State;

namespace client::shell {

// Fills step 4 and the three client object slots; call before regAllLua.
void InstallScriptObjectBindings();

// The slots' fillers: "MyView" with the engine's view class as its base,
// "g_View" the main view (nil while there is none), "DLG_POPUPMENU" the
// context menu dialog, created when it does not exist yet.
void BindMyViewClass(lua_State* L);
void BindMainView(lua_State* L);
void BindPopupMenu(lua_State* L);

}  // namespace client::shell
