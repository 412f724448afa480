#pragma once
// The numeric codes the client, the server and the scripts share, published
// into the manager's main state before the game's scripts run:
// - regGameConst: 135 globals and 45 family tables (595 fields); the globals
//   come before the first table and after the tables they belong beside;
//   every table is made anew (replacing any earlier global of its name)
//   and complete before the next one;
// - regLuaMsgConst: the 32 script-message routes "LUA_MSG_...";
// - regFuncActionConst: the 17 action-function codes 1 to 17.
// Globals are ordinary assignments (a metatable of the globals sees them)
// except eight that are stored raw; table fields are stored raw except in
// four tables.

namespace zephrin {

void regGameConst();
void regLuaMsgConst();
void regFuncActionConst();

}  // namespace zephrin
