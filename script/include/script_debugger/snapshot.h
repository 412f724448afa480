#pragma once
// The script library "lib_snapshot": snapshot() walks every table, full
// userdata, function and thread reachable from the registry and returns a
// table from each object's address (light userdata) to a text naming what
// it is and every place that refers to it.
struct lua_State;

namespace orvix::script::debugger {

// Registers "lib_snapshot" in L; returns 2 like luaL_register's callers do.
int OpenSnapshotLibrary(lua_State* L);

}  // namespace orvix::script::debugger
