// The per-state record of registered binding units.
#include "script/registration_once.h"

#include <lua.h>

namespace orvix::script {
namespace {

// The registry field that holds the state's table of unit names.
constexpr const char* kRegisteredUnitsField = "orvix.registered_units";

// Pushes the state's table of registered units, made on first use.
void pushRegisteredUnits(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRegisteredUnitsField);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kRegisteredUnitsField);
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
