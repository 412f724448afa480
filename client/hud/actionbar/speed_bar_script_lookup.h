#pragma once
// The bars' script functions are members of global tables (and of tables
// inside them). Each step of the path is tested, a missing one logged under
// the label when asked; the nil object when one is missing.
#include <lua.h>

#include <initializer_list>
#include <luabind/luabind.hpp>

#include "script/lua_manager.h"

namespace client::hud {

inline luabind::object speedBarScriptFunction(std::initializer_list<const char*> tables,
                                              const char* member, const char* label, bool log) {
  LuaManager* scripts = LuaManager::getInstance();
  lua_State* L = scripts->getCurrentState();
  if (L == nullptr) return luabind::object();
  luabind::object holder = luabind::globals(L);
  for (const char* table : tables) {
    holder = holder[table];
    if (!scripts->checkObjType(holder, LUA_TTABLE, log, label)) return luabind::object();
  }
  luabind::object function = holder[member];
  if (!scripts->checkObjType(function, LUA_TFUNCTION, log, label)) return luabind::object();
  return function;
}

}  // namespace client::hud
