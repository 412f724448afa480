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

}  // namespace client::characters
