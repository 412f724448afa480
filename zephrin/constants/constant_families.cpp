// Storing constant data into the main state's globals.
#include "zephrin/constant_families.h"

#include <lua.h>

#include <luabind/object.hpp>

#include "script/lua_manager.h"

namespace zephrin::constants {
namespace {

// Pushes the target, the name and the value, assigns and pops the target.
void storeInto(lua_State* L, const luabind::object& target, const Constant& constant, Store how) {
  target.push(L);
  lua_pushstring(L, constant.name);
  lua_pushnumber(L, constant.value);
  if (how == Store::Raw)
    lua_rawset(L, -3);
  else
    lua_settable(L, -3);
  lua_pop(L, 1);
}

}  // namespace

void storeGlobals(std::span<const Constant> globals) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) return;
  const luabind::object& table = manager->getGlobals();
  for (const Constant& constant : globals) storeInto(L, table, constant, constant.store);
}

void storeFamilies(std::span<const Family> families) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) return;
  for (const Family& family : families) {
    luabind::object& globals = manager->getGlobals();
    manager->newTable(globals, family.table);
    const luabind::object table = globals[family.table];
    for (const Constant& field : family.fields) storeInto(L, table, field, family.fieldStore);
    storeGlobals(family.globalsAfter);
  }
}

}  // namespace zephrin::constants
