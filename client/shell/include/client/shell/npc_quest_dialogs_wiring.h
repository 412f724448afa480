#pragma once
// The game's calls of the NPC dialog through its dialogs point. Main
// thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// "isShow" (1 when shown) and "hide" of the NPC dialog; false for any
// other operation.
bool NpcDialogCall(std::string_view operation, int64_t& answer);

}  // namespace client::shell
