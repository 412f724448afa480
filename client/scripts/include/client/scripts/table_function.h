#pragma once
// A function of a global script table, pushed for a protected call inside
// a ScriptCall body.
#include <lua.h>

namespace client::scripts {

// Pushes table.function and answers true; false (stack as found) while the
// table is no table or the member no function.
bool pushTableFunction(lua_State* L, const char* table, const char* function);

}  // namespace client::scripts
