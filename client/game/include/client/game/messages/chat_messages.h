#pragma once
// The chat messages: the two chat requests (a line on a channel, and a
// team line through the team route), a player's, an NPC's or pet's and a
// team member's line, the loot notice of the chat log, a dice roll and
// the server's order that the user may not speak for a time. Shared by
// the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum ChatMessageId : uint16_t {
  kPlayerChatRequest = 229,
  kPlayerChat = 232,
  kNoSpeaking = 549,
  kNpcChat = 603,
  kTeamChatRequest = 1135,
  kTeamChat = 1136,
  kRoll = 1300,
  kPlayerLootSysChat = 1363,
};

// The name fields of the chat: 31 bytes, a name of at most 30 and its NUL.
inline constexpr uint32_t kChatNameField = 31;
inline constexpr uint32_t kChatNameMost = 30;
// The longest text a chat line carries (its length byte).
inline constexpr uint32_t kChatTextMost = 255;
// The longest chat request, link block included.
inline constexpr uint32_t kChatRequestMost = 1512;
// Where a request's text begins (after its length byte).
inline constexpr uint32_t kPlayerChatRequestTextAt = 43;
inline constexpr uint32_t kTeamChatRequestTextAt = 46;

// A chat line's link block: none, or the rest of the message when its
// first u16 is its own size.
bool readChatLinkBlock(zephrin::MessageReader& r, Bytes& links);

// The user's line on a channel (229, out): channel; 8 zero bytes; the
// private target (channel 3 only); the text length n and n text bytes
// (its NUL when it fits); the link block while the line has links.
struct PlayerChatRequest {
  CVGAME_MESSAGE_HEAD(kPlayerChatRequest, "GMC2A_PLAYER_CHAT", false)
  uint8_t channel = 0;
  uint8_t zero[8] = {};
  char target[kChatNameField] = {};
  Bytes text;   // n bytes, n at most 255
  Bytes links;  // the rest of the message
};

// The user's team line (1135, out, through the team route): 12 zero
// bytes; the user's name; n and n text bytes; the link block.
struct TeamChatRequest {
  CVGAME_MESSAGE_HEAD(kTeamChatRequest, "GMC2T_TEAM_CHAT", false)
  uint8_t zero[12] = {};
  char name[kChatNameField] = {};
  Bytes text;
  Bytes links;
};

// A player's line (232): 48 + n bytes, or 48 + n + k with a link block of
// k bytes whose first u16 holds k.
struct PlayerChat {
  CVGAME_MESSAGE_HEAD(kPlayerChat, "GMA2C_PLAYER_CHAT", true)
  uint8_t channel = 0;
  Mpid speaker;
  char name[kChatNameField] = {};
  uint32_t speakerId = 0;
  uint8_t speakerState = 0;
  Bytes text;  // n bytes, no NUL
  Bytes links;
};

// An NPC's or a pet's line from the talk table (603, at least 24 bytes):
// the speaker kind (0 NPC, 1 pet), the NPC's or the pet owner's MPID, the
// NPC or monster id, the channel, the talk group and line index.
struct NpcChat {
  CVGAME_MESSAGE_HEAD(kNpcChat, "GMA2C_NPC_CHAT", false)
  uint8_t kind = 0;
  Mpid speaker;
  uint32_t npcId = 0;
  uint8_t channel = 0;
  uint32_t talkGroup = 0;
  uint32_t talkIndex = 0;
};

// A team member's line (1136): 38 + n bytes, or 38 + n + k with a link
// block as in 232.
struct TeamChat {
  CVGAME_MESSAGE_HEAD(kTeamChat, "GMT2C_TEAM_CHAT", true)
  char name[kChatNameField] = {};
  uint32_t speakerId = 0;
  Bytes text;
  Bytes links;
};

// The loot notice of the chat log (1363, at least 8 bytes): two values
// that the scripts read, and the looted item's link data.
struct PlayerLootSysChat {
  CVGAME_MESSAGE_HEAD(kPlayerLootSysChat, "GMA2C_PLAYER_LOOT_SYSCHAT", true)
  uint32_t first = 0;
  uint8_t second = 0;
  Bytes item;  // at least one byte
};

// A dice roll (1300, exactly 14 bytes): the roller's database id, the
// value and the upper bound.
struct Roll {
  CVGAME_MESSAGE_HEAD(kRoll, "GMA2C_ROLL", true)
  uint32_t databaseId = 0;
  uint32_t value = 0;
  uint32_t bound = 0;
};

// The user may not speak for a time (549, at least 6 bytes).
struct NoSpeaking {
  CVGAME_MESSAGE_HEAD(kNoSpeaking, "GMA2C_NO_SPEAKING", false)
  uint32_t minutes = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeChat(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
