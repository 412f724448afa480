// Global numbers and tables of named numbers for scripts.
#include "common/constant_table.h"

#include <lua.h>

namespace zephrin::constants {

void setGlobalNumber(lua_State* L, const char* name, double value) {
  lua_pushnumber(L, value);
  lua_setglobal(L, name);
}

void setConstantTable(lua_State* L, const char* table, std::initializer_list<Entry> entries) {
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setglobal(L, table);
  for (const Entry& entry : entries) {
    lua_pushnumber(L, entry.value);
    lua_setfield(L, -2, entry.name);
  }
  lua_pop(L, 1);
}

}  // namespace zephrin::constants
