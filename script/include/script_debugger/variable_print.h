#pragma once
// Printouts of script variables to the log (Info lines), the lookup of a
// variable by name in a stack frame, and the script functions "PrintVar"
// and "PrintRegistryVar".
#include <lua.h>

#include <set>
#include <string>

namespace orvix::script::debugger {

// Writes "name = <full name>\t type = <type>\t value = <text>" for the value
// at index and, for a table, every pair below it; each table is expanded
// once per printout (visited holds the tables already expanded) and the
// globals table never.
void PrintVariable(const std::string& name, lua_State* L, int index, const std::string* parentName,
                   std::set<const void*>& visited);

// The locals of the frame at level (all of them when name is empty, else
// those named name, then the global of that name). True when one was found.
bool ListLocals(lua_State* L, int level, const std::string& name);
// The upvalues of the function at level, likewise.
bool ListUpvalues(lua_State* L, int level, const std::string& name);
// Prints globals[name] (nil when missing); always true.
bool PrintGlobal(lua_State* L, const std::string& name);

// Looks name up at level: a local ('l'; the last one of that name wins), an
// upvalue ('u') or a value of the frame's environment ('g'). scope 0
// searches all three in that order, 'l' or 'u' only that kind. On success
// the value is pushed on L and scope names where it was found.
bool FindVariable(lua_State* L, lua_Debug* ar, int level, const std::string& name, char& scope);

// Prints the value that the dotted path reaches from the globals of the
// manager's current state, as the script function "PrintVar" does.
void PrintPath(const std::string& path);

// "PrintVar"(path) and "PrintRegistryVar"(n) as globals of L.
void RegisterPrintFunctions(lua_State* L);

}  // namespace orvix::script::debugger
