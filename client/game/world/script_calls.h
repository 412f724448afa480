#pragma once
// The steps of the game object's calls of script functions by dotted name,
// for use inside a ScriptCall body: a character's script value, the
// function (the reference the scripts' loading fills for the names of that
// list, else table.function looked up at the call), and the protected call
// whose error the ScriptCall label reports.
#include <lua.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::world {

// The character's script value, nil without one (or without a character).
void pushUnit(lua_State* L, const client::characters::CClientCharBase* character);
// False (stack as found) while the name is no function.
bool pushScriptFunction(lua_State* L, const char* dotted);
// The same for a global table's function, looked up at the call without
// the kept references.
bool pushTableFunction(lua_State* L, const char* table, const char* function);
// A global function by its plain name; false (stack as found) while it
// is none.
bool pushGlobalFunction(lua_State* L, const char* name);
// The function of a table reached from the globals along the path of
// table names (for "Manor.Manager_c", {"Manor", "Manager_c"}); with self
// the table follows it, for a call in method style. False (stack as
// found) when a table or the function is missing.
bool pushNestedFunction(lua_State* L, std::initializer_list<const char*> tables,
                        const char* function, bool self);
// The character's actor method with its actor table above it, ready for a
// call in method style; false (stack as found) without either.
bool pushActorMethod(lua_State* L, const client::characters::CClientCharBase& character,
                     const char* method);
// Calls the function under its nargs arguments, no results; raises the
// script's error.
void callPushed(lua_State* L, int nargs);
// The same keeping nresults results on the stack.
void callPushedFor(lua_State* L, int nargs, int nresults);
// The same keeping one result, as a boolean.
bool callForBoolean(lua_State* L, int nargs);

// "BlackList.IsInBlackList"(name), through the kept reference once the
// scripts have loaded it, else looked up at the call: true only when the
// scripts say so; a script error is logged with the label and counts as
// false.
bool isBlacklisted(const std::string& name, const char* label);

// "Actor.acceptUseJump"(character, ability, first, second, x, y, z) of a
// character's (or vehicle's) jump, when the scripts have it; a script error
// is logged with the label "[CGame::onAbilityUseJump] Actor.acceptUseJump".
void acceptUseJump(const client::characters::CClientCharBase& character, uint32_t ability,
                   uint32_t first, uint32_t second, const float (&at)[3]);

}  // namespace cvgame::world
