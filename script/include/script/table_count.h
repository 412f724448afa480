#pragma once
// How many elements native code takes from a script table: its raw field
// "n" when that holds a non-negative number, else its length. The old
// get-size order had a size recorded by "table.setn" between the two; this
// core keeps no such size ("table.setn" is refused as obsolete and
// luaL_setn does nothing), so the length follows "n" directly.
struct lua_State;

namespace orvix::script {

// The count of the table at index (which must be a table); leaves the
// stack as it found it and raises nothing but a memory error.
int TableCount(lua_State* L, int index);

}  // namespace orvix::script
