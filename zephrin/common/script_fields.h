#pragma once
// Reading script tables from native code: fields looked up with the
// script's own indexing but run protected, a nil bound to a state, and the
// runtime's integer conversion of a value.
#include <cstdint>

#include <luabind/object.hpp>

struct lua_State;

namespace zephrin::script_fields {

// holder[key], metamethods included. A script error inside raises
// luabind::error (the message on top of the stack) for a call scope to log,
// instead of ending the process.
luabind::object field(lua_State* L, const luabind::object& holder, const char* key);
luabind::object field(lua_State* L, const luabind::object& holder, uint32_t key);

// A nil value of the state (an empty reference for a null state).
luabind::object nilObject(lua_State* L);

// The value as lua_tointeger gives it: a number rounded to an integer, 0 for
// anything else; defined for NaN, infinities and huge values.
int64_t integerOf(lua_State* L, const luabind::object& value);

}  // namespace zephrin::script_fields
