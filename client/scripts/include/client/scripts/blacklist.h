#pragma once
// The scripts' blacklist, one question for every caller: is a player on it?
#include <cstdint>

namespace client::scripts {

// "BlackList.IsInBlackList"(name), through the kept reference once the
// scripts have loaded it, else looked up at the call: true only when the
// scripts say so. A script error is logged with the label and counts as
// false, and so does the lack of a script state. With typeCheckLabel, a
// field of the wrong type is named in the log under it.
bool IsBlacklisted(const char* name, const char* label, const char* typeCheckLabel = nullptr);
// The same question by the player's database id, handed to the script as
// an integer.
bool IsBlacklisted(int32_t dbid, const char* label, const char* typeCheckLabel = nullptr);

}  // namespace client::scripts
