#pragma once
// The guild storage's two logs, which need no game object: each record
// goes as one script table to "GuildStorage.addStorageItemLogInfo" or
// "GuildStorage.addStorageGoldLogInfo", then the function is called once
// without arguments to close the list. Main thread only.
#include <cstdint>

namespace cvgame::world {

// GMLOG2C_GUILD_ITEMLOG: -1 with an Error line unless the message is
// exactly 3 + 43 n bytes; else 1 (the message counts as not handled), also
// when the table or function is missing (logged) or the script fails
// (logged, the remaining calls still made).
int OnLog2CGuildItemLog(const uint8_t* message, uint32_t length);
// GMLOG2C_GUILD_GOLDLOG: the same with 3 + 41 n bytes.
int OnLog2CGuildGoldLog(const uint8_t* message, uint32_t length);

}  // namespace cvgame::world
