#pragma once
// The scripts' quest rules ("Task") see the local player: the call-outs
// pass the game's user character as "user", and the game's refresh of an
// NPC's quest marks asks the rules for the NPC's head tag.
#include <cstdint>

struct lua_State;

namespace client::shell {

// Fills the call-outs' local-player point.
void WireQuestCallouts();

// Pushes the local player's own script value (the script value its actor
// keeps, a "ClientUser" object when it has none); nothing without a user.
void PushLocalPlayer(lua_State* L);

// The game's "CGame" "CheckNPCQuestState" row for the NPC whose MPID's
// first word is npcKey: the NPC's tag is asked again. Answers 0.
int64_t RefreshNpcQuestState(int64_t npcKey);

}  // namespace client::shell
