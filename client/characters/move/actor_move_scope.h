#pragma once
// The pieces of the mover's script registration that the characters' own
// registration puts in its order: the constant tables first, the class
// "ActorMove" after its classes (through regActorMoveLua, once per state).
#include <luabind/scope.hpp>

struct lua_State;

namespace client::characters {

// "MOVETOWARDS", "TURNTOWARDS", "ACTOR_MOVESTATE" and "ACTOR_RUNSTATE".
void regActorMoveTables(lua_State* L);
luabind::scope actorMoveScope();

}  // namespace client::characters
