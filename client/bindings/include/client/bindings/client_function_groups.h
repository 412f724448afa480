#pragma once
// The two ordered groups of free functions that the client function
// registration binds after its constants. Each entry gives one luabind
// scope (a def or several); the entries of group 1 register before those of
// group 2, each group in the order of adding. A name defined again with
// another argument list becomes an overload that scripts reach by the
// arguments they pass ("MoveTo", "GetConditionItemCount").
#include <luabind/scope.hpp>

struct lua_State;

namespace cvbind {

enum class FunctionGroup { First, Second };

using FunctionGroupEntry = luabind::scope (*)();

// Adds an entry to a group; false with an Error line for a null entry or
// one already in that group.
bool addClientFunctions(FunctionGroup group, FunctionGroupEntry entry);

// Registers one entry's scope on the state, once per state: the group
// registration and a program that wants the entry alone share the record,
// so that neither gives the entry's functions a second overload.
void registerClientFunctionsOnce(lua_State* L, FunctionGroupEntry entry);

// The group's functions built here: "Msg_Send1" and "testEncodeItem". Group
// 1 holds them first, then the maps' "getChildClientRegions" and
// "playerMoveExecuteMoved".
luabind::scope senderFunctions();

}  // namespace cvbind
