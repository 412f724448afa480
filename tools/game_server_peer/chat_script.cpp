// The stand-in's world script for the chat: the other role's lines on
// the normal and the world channel and its line that links the sample's
// sword, a line of NPC 1001 from talk group 1 and the user's roll; and
// the speaking ban of one minute of its own script.
#include <cstring>
#include <string>

#include "client/game/messages/chat_messages.h"
#include "encoded_message.h"
#include "inventory_items.h"
#include "login_road.h"
#include "zephrin/item.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kOther{{kOtherRole, 1}};
constexpr uint8_t kOtherState = 2;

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

// A link block of one item link: the block's size, the link's type (0, an
// item) and place in the text, the item's compact form and the head of
// its extras (no group: a rare (2), identified item, whose link is
// coloured).
Bytes swordLinkBlock() {
  zephrin::Item sword;
  sword.clear();
  sword.nID = kSwordType.id;
  sword.wCountOrEndure = kSwordType.maximum;
  sword.wCurrEndureMax = kSwordType.maximum;
  zephrin::CompactItem compact{};
  const int32_t compactSize = sword.encode(compact, false);
  const uint8_t extras[4] = {0, kChatLinkRarity, 0, 1};
  Bytes block = {0, 0, 0, static_cast<uint8_t>(kChatLinkPosition & 0xFF),
                 static_cast<uint8_t>(kChatLinkPosition >> 8)};
  block.insert(block.end(), compact.begin(), compact.begin() + compactSize);
  block.insert(block.end(), std::begin(extras), std::end(extras));
  block[0] = static_cast<uint8_t>(block.size() & 0xFF);
  block[1] = static_cast<uint8_t>(block.size() >> 8);
  return block;
}

Bytes otherLinkLine() {
  msg::PlayerChat chat;
  chat.channel = 0;
  chat.speaker = kOther;
  std::strncpy(chat.name, kOtherRoleName, msg::kChatNameMost);
  chat.speakerId = kOtherRole;
  chat.speakerState = kOtherState;
  const std::string text = kChatLinkLine;
  chat.text.assign(text.begin(), text.end());
  chat.text.push_back(0);
  chat.links = swordLinkBlock();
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
  return {otherLine(0, kChatNearbyLine), otherLine(4, kChatWorldLine), otherLinkLine(),
          encoded(npc),
          encoded(msg::Roll{.databaseId = kChatRollerDatabaseId, .value = 57, .bound = 100})};
}

std::vector<Bytes> LoginRoadPeer::chatBanMessages() const {
  return {encoded(msg::NoSpeaking{.minutes = kChatBanMinutes})};
}

}  // namespace orvix::testpeer
