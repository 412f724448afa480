#pragma once
// The script class "ActorLua" and the function "regActorLuaEnum".

namespace client::characters {

// Registers "ActorLua" (no constructor: scripts only receive existing
// characters) and "regActorLuaEnum" into the current state's globals.
void regActorLua();
// Sets Actor.USE_ABILITY_SUCCESS, _FAILED and _SERVERCHECK (0, 1, 2); when
// the global "Actor" is not a table, the type check's Error line and
// nothing else.
void regActorLuaEnum();
// Puts regActorLua into its step of the master script registration; a
// second call changes nothing.
void installActorLuaBinding();

}  // namespace client::characters
