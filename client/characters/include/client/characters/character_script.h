#pragma once
// The script classes of the characters: "ClientChar" (base "ActorLua"),
// "ClientPlayer" and "ClientUser", with the members the scripts read, and
// the look table's entries as "CharModelConfig".

namespace client::characters {

// Registers the three classes into the current state's globals; none has
// a constructor, the scripts only receive existing characters.
void regCharacterLua();
// Puts regCharacterLua into its step of the master script registration; a
// second call changes nothing.
void installCharacterLuaBinding();

// "ClientNPC" (after "ClientChar") and the NPC-information record
// "ClientNPCData", both read by the NPC scripts; and its step.
void regClientNPCLua();
void installClientNPCLuaBinding();

}  // namespace client::characters
