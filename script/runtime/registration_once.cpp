// The per-state record of registered binding units.
#include "script/registration_once.h"

#include <lua.h>

namespace orvix::script {
namespace {

// Its address is the registry key of the state's table of unit names.
const char kRegisteredUnitsKey = 0;

// Pushes the state's table of registered units, made on first use.
void pushRegisteredUnits(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kRegisteredUnitsKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushlightuserdata(L, const_cast<char*>(&kRegisteredUnitsKey));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

bool beginScriptRegistration(lua_State* L, const char* unit) {
  if (L == nullptr || unit == nullptr) return false;
  pushRegisteredUnits(L);
  lua_getfield(L, -1, unit);
  const bool registered = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  if (!registered) {
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, unit);
  }
  lua_pop(L, 1);
  return !registered;
}

}  // namespace orvix::script
