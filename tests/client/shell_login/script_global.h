#pragma once
// A global of the main script state as text, "<nil>" when it has none (a
// number reads as its text).
#include <lua.h>

#include <string>

#include "script/lua_manager.h"

namespace selection_fixtures {

inline std::string ScriptGlobalText(const char* name) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, name);
  const char* text = lua_tostring(L, -1);
  std::string value = text != nullptr ? text : "<nil>";
  lua_pop(L, 1);
  return value;
}

}  // namespace selection_fixtures
