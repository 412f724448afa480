#pragma once
// The scripts' quest rules ("Task") see the local player: the call-outs
// pass the game's user character as "user".
#include <cstdint>

struct lua_State;

namespace client::shell {

// Fills the call-outs' local-player point.
void WireQuestCallouts();

// Pushes the local player's own script value (the script value its actor
// keeps, a "ClientUser" object when it has none); nothing without a user.
void PushLocalPlayer(lua_State* L);

}  // namespace client::shell
