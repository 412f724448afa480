#pragma once
// The speech bubbles, the emote book, the action grid and the appearance
// change in the running client: their message handlers, the inventory's
// appearance items, the game's update and clear rows of the
// bubbles, the emote book's list at the world's entry, the item texts'
// emote names, and the chat's bubbles and slash words. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

namespace client::characters {
class CClientCharBase;
}

namespace client::shell {

void WireEmotes();

// The game's calls of "ChatBleb" (update with the frame time in ms),
// "SpeechBubbles" (clear), "CDlgShellChange" (shown, update) and
// "CDlgEmote" (rebuildOwnedList); false for any other.
bool EmoteDialogCall(std::string_view name, std::string_view operation, int64_t value,
                     int64_t& answer);

// The dialog port's chat group: a bubble over the speaker, and a typed
// slash word performed by the action grid.
void ShowSpeechBubble(const std::string& text, client::characters::CClientCharBase* speaker);
bool PlayEmoteByCommand(const std::string& command);

}  // namespace client::shell
