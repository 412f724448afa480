#pragma once
// The messages by which other players come into view and leave it, both
// ways: the normal record (exactly 79 bytes), the detail pack (its
// database id, then the head and sections that the appearance reader
// walks), the disappearance, and the client's two requests for a
// player's detail pack and equipment. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum AppearMessageId : uint16_t {
  kPlayerOtherAppear = 282,
  kPlayerDisappear = 287,
  kPlayerAppearDetail = 1327,
  kRequestAppearDetail = 1328,
  kRequestEquipData = 1329,
};

struct PlayerOtherAppear {
  CVGAME_MESSAGE_HEAD(kPlayerOtherAppear, "GMA2C_PLAYER_OTHERAPPEAR", true)
  static constexpr uint32_t kSize = 79;
  uint8_t unread = 0;
  uint32_t detailStamp = 0;
  uint32_t equipStamp = 0;
  Mpid player;
  uint32_t databaseId = 0;
  float position[3] = {};
  uint32_t moveTarget[3] = {};  // three words, kept as they come
  uint32_t ability = 0;         // 0: none
  float facing[3] = {};
  uint32_t hp = 0, mp = 0, ep = 0;
  int32_t castMs = 0;
};

// The detail pack: the database id, then the rest of the pack as it came.
struct PlayerAppearDetail {
  CVGAME_MESSAGE_HEAD(kPlayerAppearDetail, "GMA2C_PLAYER_OTHERAPPEAR_DETAIL", false)
  uint32_t databaseId = 0;
  Bytes rest;  // the pack from byte 6 on
};

// The disappearance (at least 10 bytes; later bytes are not read).
struct PlayerDisappear {
  CVGAME_MESSAGE_HEAD(kPlayerDisappear, "GMA2C_PLAYER_DISAPPEAR", false)
  Mpid player;
};

struct RequestAppearDetail {
  CVGAME_MESSAGE_HEAD(kRequestAppearDetail, "GMC2A_REQUEST_APPEAR_DETAIL", true)
  uint32_t databaseId = 0;
};

struct RequestEquipData {
  CVGAME_MESSAGE_HEAD(kRequestEquipData, "GMC2A_REQUEST_EQUIP_DATA", true)
  uint32_t databaseId = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeAppear(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                    bool& known);

}  // namespace cvgame::msg
