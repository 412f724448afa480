#pragma once
// The team head icons' messages: the captain's request to put a target in
// an icon slot (1260) and the server's change of a slot, sent to every
// member (1261). Shared by the client and the game-server stand-in, like
// the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"
#include "zephrin/team_member.h"

namespace cvgame::msg {

enum TeamHeadIconMessageId : uint16_t {
  kSetTeamHeadIconRequest = 1260,
  kSetTeamHeadIcon = 1261,
};

// Exactly 24 bytes: the requesting player's database id, eight zero bytes,
// the slot and the target (an empty target empties the slot).
struct SetTeamHeadIconRequest {
  CVGAME_MESSAGE_HEAD(kSetTeamHeadIconRequest, "GMC2T_SET_TEAM_HEAD_ICON", true)
  static constexpr uint32_t kLength = 24;
  uint32_t databaseId = 0;
  uint64_t reserved = 0;
  uint8_t slot = 0;
  zephrin::HeadIconTarget target;
};

// Exactly 12 bytes: the slot and its new target.
struct SetTeamHeadIcon {
  CVGAME_MESSAGE_HEAD(kSetTeamHeadIcon, "GMT2C_SET_TEAM_HEAD_ICON", true)
  static constexpr uint32_t kLength = 12;
  uint8_t slot = 0;
  zephrin::HeadIconTarget target;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeTeamHeadIcon(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known);

}  // namespace cvgame::msg
