#pragma once
// The text forms of script values that the debugger shows: the value text
// of the watch list and the printouts, and the names of types and scopes.
#include <string>

struct lua_State;

namespace orvix::script::debugger {

// Writes the value text of the slot at index into out and returns its
// script type. Addresses are written as upper-case hexadecimal of at least
// eight digits.
int ValueToString(lua_State* L, int index, std::string& out);

// The text of a full userdata at index: a luabind instance or class named by
// its class, else its address.
std::string UserdataText(lua_State* L, int index);

// "nil", "bool", ... by script type number; "unknown" for any other.
const char* TypeName(int type);
// 'l' "local", 'u' "upvalue", 'g' "global", else "unknown".
const char* ScopeName(char scope);

}  // namespace orvix::script::debugger
