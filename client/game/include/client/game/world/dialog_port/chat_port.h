#pragma once
// The chat's operations on the dialog port: the chat input, its log and
// emotes, the world-speech confirmation, speech bubbles and the friends'
// temporary list.
#include <cstdint>
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace client::characters {
class CClientCharBase;
}

namespace cvgame::world {

class ChatPort : public DialogPortGroup {
 public:
  // The chat input's current channel (0 to 4; false for the others).
  virtual bool setChatType(int32_t channel) {
    (void)channel;
    absent("CDlgChat", "setChatType");
    return false;
  }
  // A sent line into the input's history (newest first, at most 10).
  virtual void addChatHistory(const std::string& line) {
    (void)line;
    absent("CDlgChat", "addHistory");
  }
  // The emote whose command is the text played by the emote panel; false
  // when none matches (the panel then shows its hint).
  virtual bool playEmoteByCommand(const std::string& command) {
    (void)command;
    absent("CDlgFace", "playByCommand");
    return false;
  }
  // A line of the chat log: the channel, the text, the speaker's name and
  // player id, whether an NPC speaks (a player on the blacklist is
  // dropped otherwise), the speaker's state and the link line (-1 none).
  virtual void addChatLog(int32_t channel, const std::string& text, const std::string& speaker,
                          uint32_t speakerId, bool npcSpeaker, int32_t speakerState,
                          int32_t linkLine) {
    (void)channel, (void)text, (void)speaker, (void)speakerId, (void)npcSpeaker, (void)speakerState,
        (void)linkLine;
    absent("CDlgChatLog", "AddChatLog");
  }
  // The world channel's cost confirmation, which sends the input's line
  // again as confirmed.
  virtual void showWorldSpeechConfirm() { absent("CWorldSpeakHint", "Show"); }
  // A speech bubble with the text over the character.
  virtual void showSpeechBubble(const std::string& text,
                                client::characters::CClientCharBase* character) {
    (void)text, (void)character;
    absent("ChatBleb", "show");
  }
  // The friends dialog's list built again (the private chat's new lines).
  virtual void refreshFriendList() { absent("CDlgSoce_Friend", "RefreshFriListBox"); }
};

}  // namespace cvgame::world
