#pragma once
// The steps of a call into an actor table, for use inside a ScriptCall
// body: the silent table test, the method read (an ordinary indexed read,
// so a metatable's __index applies), the protected call without an error
// handler, and the strict conversions of its answer. A failed call or a
// wrong answer raises luabind::error with the error text or the offending
// value on top of the stack, which ScriptCall logs as the failure line.
#include <lua.h>

#include <cstdint>

#include <luabind/object.hpp>

namespace client::characters::detail {

// Pushes the object's value, nil for an empty reference.
inline void pushObject(lua_State* L, const luabind::object& object) {
  if (object.is_valid())
    object.push(L);
  else
    lua_pushnil(L);
}

// Raises a failure with the value on top of the stack as its text.
[[noreturn]] void raiseFailure(lua_State* L);

// Whether the reference holds a table.
bool isTable(lua_State* L, const luabind::object& object);

// Pushes actor[method] and the actor table above it, ready for a call in
// method style; false (stack as found) when the actor is not a table or
// the method not a function (both tests silent).
bool pushActorMethod(lua_State* L, const luabind::object& actor, const char* method);
// The same with the function test logged under the label through the
// script manager's type check.
bool pushActorMethodLogged(lua_State* L, const luabind::object& actor, const char* method,
                           const char* label);

// Pushes the global table's function; false (stack as found) when the
// global is not a table or the field not a function. A label that is not
// null logs its failing test through the script manager's type check.
bool pushGlobalFunction(lua_State* L, const char* table, const char* function,
                        const char* tableLabel = nullptr, const char* functionLabel = nullptr);

// Pushes the script function cached under the dotted name (see
// client/scripts/cached_functions.h); false (stack as found) while the
// scripts have not defined it.
bool pushCachedFunction(lua_State* L, const char* name);

// The number on top as a 32-bit integer cut toward zero; false for a
// value that is not a number, not finite or outside the 32-bit range.
bool topToInteger(lua_State* L, int32_t& out);

// Calls the function under its nargs arguments with one result requested;
// raises a failure when the script raised an error.
void protectedCall(lua_State* L, int nargs);

// Strict conversions of the value on top: a boolean must be a script
// boolean, a number a script number; anything else raises a failure.
bool toBoolean(lua_State* L);
double toNumber(lua_State* L);
// A number rounded to nearest; NaN and numbers outside i32 fail too.
int32_t toRoundedInteger(lua_State* L);

}  // namespace client::characters::detail
