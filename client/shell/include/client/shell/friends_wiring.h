#pragma once
// The friend list inside the client: its messages linked from the game's
// message table to the client's one list, the world reset's row, the
// friends' temporary list for the chat log, the census point of the
// friends window, and the friends dialog's rows of the user dialogs.
// Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point row of "CDlgSoce_Friend": "reset" (the world
// reset) empties the list. False for any other operation.
bool FriendsDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Links the messages and fills the chat log's neighbour, once the game
// object is made.
void WireFriends();

}  // namespace client::shell
