#pragma once
// The script strings of the dotted names the data tables call by
// ("ItemManager.getItemSoulType"): a name is split once, and its parts'
// strings are kept in the registry of the script manager's main state, so
// that each lookup pushes them by reference instead of hashing their text
// again. The lookups themselves still run at every call, so a script that
// replaces a table or a function is seen at once. Other states get the
// plain walk. Main thread only.
#include <lua.h>

namespace cvdata {

// Pushes the value at the dotted name of the globals, walking its parts
// with raw lookups; true with that value on top. When a step before the
// last is not a table, false with that step's value on top. The tables
// walked stay below the top; the caller's script call scope drops them.
bool PushDottedValue(lua_State* L, const char* dotted);

// lua_getfield(L, index, name) with the name's kept string: the same
// lookup (metamethods included), without hashing the name's text.
void PushNamedField(lua_State* L, int index, const char* name);

}  // namespace cvdata
