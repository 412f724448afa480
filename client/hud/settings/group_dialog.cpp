// The dialog group's tab clicks and its script class.
#include "client/hud/settings/group_dialog.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include <algorithm>

#include "orvix/engine/gui/gui_event.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace client::hud {

CGroupDialog::~CGroupDialog() { groupTabs.clear(); }

int32_t CGroupDialog::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->type != orvix::engine::kEventClick || !event->widget) return 0;
  const auto tab = std::find_if(groupTabs.begin(), groupTabs.end(), [event](const auto& entry) {
    return entry.second.get() == event->widget.get();
  });
  if (tab == groupTabs.end()) return 0;
  LuaManager* scripts = LuaManager::getInstance();
  lua_State* L = scripts->getCurrentState();
  if (L == nullptr) return 2;
  // Before "setDialogGroup" the group is nil, and the test says so.
  luabind::object group = _objDialogGroup;
  if (!group.is_valid()) {
    lua_pushnil(L);
    group = luabind::object(luabind::from_stack(L, -1));
    lua_pop(L, 1);
  }
  if (!scripts->checkObjType(group, LUA_TTABLE, true,
                             "[GroupDialog::ProcessMsg] - _objDialogGroup"))
    return 2;
  const luabind::object show = group["show"];
  if (!scripts->checkObjType(show, LUA_TFUNCTION, true,
                             "[GroupDialog::ProcessMsg] - _objDialogGroup:show"))
    return 2;
  const int key = tab->first;
  orvix::script::ScriptCall("[GroupDialog::ProcessMsg]", [&show, &group, key](lua_State*) {
    luabind::call_function<void>(show, group, key);
  });
  return 2;
}

void RegisterGroupDialogScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "RegisterGroupDialogScripts")) return;
  // A state knows the class once.
  if (L == nullptr || luabind::type(luabind::globals(L)["CGroupDialog"]) != LUA_TNIL) return;
  // The base is the engine's "CDlgSingleton", which the engine's scripts
  // register before the pets; a state without it gets the class alone.
  if (luabind::type(luabind::globals(L)["CDlgSingleton"]) == LUA_TNIL) {
    luabind::module(L)[luabind::class_<CGroupDialog>("CGroupDialog")
                           .def("setDialogGroup", &CGroupDialog::setDialogGroup)];
    return;
  }
  luabind::module(L)[luabind::class_<CGroupDialog, orvix::engine::CDlgSingleton>("CGroupDialog")
                         .def("setDialogGroup", &CGroupDialog::setDialogGroup)];
}

}  // namespace client::hud
