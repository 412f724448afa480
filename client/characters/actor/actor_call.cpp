// The steps of a call into an actor table.
#include "actor_call.h"

#include <cmath>
#include <luabind/error.hpp>

#include "client/scripts/cached_functions.h"
#include "script/lua_manager.h"

namespace client::characters::detail {

void raiseFailure(lua_State* L) { throw luabind::error(L); }

bool isTable(lua_State* L, const luabind::object& object) {
  if (!object.is_valid()) return false;
  object.push(L);
  const bool table = lua_type(L, -1) == LUA_TTABLE;
  lua_pop(L, 1);
  return table;
}

namespace {

// Pushes the actor table and actor[method] above it; false (stack as
// found) when the actor is not a table.
bool pushTableAndMethod(lua_State* L, const luabind::object& actor, const char* method) {
  if (!actor.is_valid()) return false;
  actor.push(L);
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, method);
  return true;
}

}  // namespace

bool pushActorMethod(lua_State* L, const luabind::object& actor, const char* method) {
  if (!pushTableAndMethod(L, actor, method)) return false;
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    return false;
  }
  lua_insert(L, -2);
  return true;
}

bool pushActorMethodLogged(lua_State* L, const luabind::object& actor, const char* method,
                           const char* label) {
  if (!pushTableAndMethod(L, actor, method)) return false;
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    const luabind::object value(luabind::from_stack(L, -1));
    LuaManager::getInstance()->checkObjType(value, LUA_TFUNCTION, true, label);
    lua_pop(L, 2);
    return false;
  }
  lua_insert(L, -2);
  return true;
}

namespace {

// The value on top must be of the type; otherwise, with a label, the
// manager's type check writes its line. The value is popped on failure.
bool topIsOrPop(lua_State* L, int type, const char* label) {
  if (lua_type(L, -1) == type) return true;
  if (label != nullptr)
    LuaManager::getInstance()->checkObjType(luabind::object(luabind::from_stack(L, -1)), type, true,
                                            label);
  lua_pop(L, 1);
  return false;
}

}  // namespace

bool pushGlobalFunction(lua_State* L, const char* table, const char* function,
                        const char* tableLabel, const char* functionLabel) {
  lua_getglobal(L, table);
  if (!topIsOrPop(L, LUA_TTABLE, tableLabel)) return false;
  lua_getfield(L, -1, function);
  lua_remove(L, -2);
  return topIsOrPop(L, LUA_TFUNCTION, functionLabel);
}

bool pushCachedFunction(lua_State* L, const char* name) {
  const luabind::object& function = client::scripts::cachedFunction(name);
  if (!function.is_valid() || luabind::type(function) != LUA_TFUNCTION) return false;
  function.push(L);
  return true;
}

bool topToInteger(lua_State* L, int32_t& out) {
  if (lua_type(L, -1) != LUA_TNUMBER) return false;
  const double value = lua_tonumber(L, -1);
  if (!std::isfinite(value)) return false;
  const double cut = std::trunc(value);
  if (cut < INT32_MIN || cut > INT32_MAX) return false;
  out = static_cast<int32_t>(cut);
  return true;
}

void protectedCall(lua_State* L, int nargs) {
  if (lua_pcall(L, nargs, 1, 0) != 0) raiseFailure(L);
}

bool toBoolean(lua_State* L) {
  if (lua_type(L, -1) != LUA_TBOOLEAN) raiseFailure(L);
  return lua_toboolean(L, -1) != 0;
}

double toNumber(lua_State* L) {
  if (lua_type(L, -1) != LUA_TNUMBER) raiseFailure(L);
  return lua_tonumber(L, -1);
}

int32_t toRoundedInteger(lua_State* L) {
  // The call runs under the floating-point guard, whose rounding mode is
  // to nearest.
  const double rounded = std::nearbyint(toNumber(L));
  if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) raiseFailure(L);
  return static_cast<int32_t>(rounded);
}

}  // namespace client::characters::detail
