#pragma once
// The chat in the running client: the link manager behind the game's chat
// links, the chat log as the string table's chat outputs, the chat input
// behind the view's chat hooks and the inventory's item links, the pet
// information message of the chat log, and the game's calls of the chat
// dialogs through its dialogs point. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::view {
class MyView;
}

namespace client::shell {

void WireChat(client::view::MyView& view);

// The game's calls of "CDlgChat" (shown, show, hide, restore, option: the
// long input, inputFocused, key: Escape leaves the input, update: the
// link colours), "CDlgChatLog" (shown, show, hide, update: the frame in
// ms, reset) and "CDlgChatFilter" (reset). False for any other call;
// answer is what the point hands back.
bool ChatDialogCall(std::string_view name, std::string_view operation, int64_t value,
                    int64_t& answer);

}  // namespace client::shell
