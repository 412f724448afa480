#pragma once
// The friend list inside the client: its messages linked from the game's
// message table to the client's one list, the world reset's row, the
// friends' temporary list for the chat log, the friends window showing
// that list with its hooks filled, and the friends dialog's rows of the
// user dialogs. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::dialogs {
class CDlgSoce_Friend;
}

namespace client::shell {

// The friends window, made on first use and made to show the client's one
// list through the client's port, with the player pop-up menu's team
// caption; null when it cannot be made.
client::dialogs::CDlgSoce_Friend* FriendWindow();

// The game's dialog point row of "CDlgSoce_Friend": "reset" (the world
// reset) empties the list. False for any other operation.
bool FriendsDialogCall(std::string_view operation, int64_t value, int64_t& answer);

// Links the messages, fills the chat log's neighbour and the window's
// hooks, once the game object is made.
void WireFriends();

}  // namespace client::shell
