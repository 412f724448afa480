// A function of a global script table, checked as the script manager
// checks it.
#include "client/scripts/checked_table_function.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "script/lua_manager.h"

namespace client::scripts {

luabind::object checkedTableFunction(const char* table, const char* function, const char* label) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) return {};
  const luabind::object holder = luabind::globals(L)[table];
  if (!manager->checkObjType(holder, LUA_TTABLE, true, table)) return {};
  luabind::object called = holder[function];
  if (!manager->checkObjType(called, LUA_TFUNCTION, true, label)) return {};
  return called;
}

}  // namespace client::scripts
