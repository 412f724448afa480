#include "script/table_count.h"

#include <lua.h>

#include <climits>

namespace orvix::script {

int TableCount(lua_State* L, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  lua_pushliteral(L, "n");
  lua_rawget(L, index);
  // The runtime's integer of the number (NaN gives 0); -1 for anything else.
  const lua_Integer n = lua_type(L, -1) == LUA_TNUMBER ? lua_tointeger(L, -1) : -1;
  lua_pop(L, 1);
  if (n >= 0) return n < INT_MAX ? static_cast<int>(n) : INT_MAX;
  return static_cast<int>(lua_objlen(L, index));
}

}  // namespace orvix::script
