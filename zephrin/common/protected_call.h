#pragma once
// Calls of script functions that native code found once and keeps: the
// function and its arguments are pushed and called protected on the given
// state, the way a hand-written call through the Lua API would. A failed
// call raises luabind::error with the script's message on top of the stack,
// which the runtime's call scope (script/script_call.h) logs.
#include <lua.h>

#include <cstdint>
#include <luabind/error.hpp>
#include <luabind/from_stack.hpp>
#include <luabind/object.hpp>

namespace zephrin::detail {

inline void pushArgument(lua_State* L, double value) { lua_pushnumber(L, value); }
inline void pushArgument(lua_State* L, uint32_t value) { lua_pushnumber(L, value); }
inline void pushArgument(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
inline void pushArgument(lua_State* L, const char* text) { lua_pushstring(L, text); }
inline void pushArgument(lua_State* L, const luabind::object& value) { value.push(L); }

// Calls function(arguments...) and leaves `results` results on the stack.
template <class... Arguments>
void callProtected(lua_State* L, int results, const luabind::object& function,
                   const Arguments&... arguments) {
  function.push(L);
  (pushArgument(L, arguments), ...);
  if (lua_pcall(L, static_cast<int>(sizeof...(Arguments)), results, 0) != 0)
    throw luabind::error(L);
}

// A value holding nil on the state.
inline luabind::object nilObject(lua_State* L) {
  lua_pushnil(L);
  luabind::object nil(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return nil;
}

}  // namespace zephrin::detail
