// The stand-in's world script for the chat: the other role's lines on
// the normal and the world channel, a line of NPC 1001 from talk group 1,
// the user's roll and a speaking ban of one minute.
#include <cstring>
#include <string>

#include "client/game/messages/chat_messages.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kOther{{kOtherRole, 1}};
constexpr uint8_t kOtherState = 2;

template <typename Message>
Bytes encoded(const Message& message) {
  Bytes bytes;
  msg::encode(message, bytes);
  return bytes;
}

Bytes otherLine(uint8_t channel, const std::string& text) {
  msg::PlayerChat chat;
  chat.channel = channel;
  chat.speaker = kOther;
  std::strncpy(chat.name, kOtherRoleName, msg::kChatNameMost);
  chat.speakerId = kOtherRole;
  chat.speakerState = kOtherState;
  chat.text.assign(text.begin(), text.end());
  return encoded(chat);
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::chatScriptMessages() const {
  const msg::NpcChat npc{.kind = 0,
                         .speaker = kChatNpc,
                         .npcId = kChatNpcId,
                         .channel = 0,
                         .talkGroup = kChatTalkGroup,
                         .talkIndex = 0};
  return {otherLine(0, kChatNearbyLine), otherLine(4, kChatWorldLine), encoded(npc),
          encoded(msg::Roll{.databaseId = kChatRollerDatabaseId, .value = 57, .bound = 100}),
          encoded(msg::NoSpeaking{.minutes = kChatBanMinutes})};
}

}  // namespace orvix::testpeer
