// A function of a global script table.
#include "client/scripts/table_function.h"

namespace client::scripts {

bool pushTableFunction(lua_State* L, const char* table, const char* function) {
  lua_getfield(L, LUA_GLOBALSINDEX, table);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, function);
  lua_remove(L, -2);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

}  // namespace client::scripts
