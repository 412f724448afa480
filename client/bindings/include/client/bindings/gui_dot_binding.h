#pragma once
// The binding of the map dot widget, step 4 of the master registration: the
// script class "GUI_dot" with no base, no constructor and no members, in a
// registration list of its own, registered once per script state. The
// interface toolkit fills step 4 with bindGuiDot<GUI_dot>.
#include <lua.h>

#include <luabind/class.hpp>
#include <luabind/scope.hpp>

#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvbind {

template <class Dot>
void bindGuiDot() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "bindGuiDot")) return;
  luabind::module(L)[luabind::class_<Dot>("GUI_dot")];
}

}  // namespace cvbind
