#pragma once
// The server's list of the character's action-bar entries: a count and
// that many ten-byte entry records (zephrin::SpeedBarInfo), each carrying
// its own position; and the client's request that clears a position (the
// set request, 241, is skill_messages.h's SpeedBarSet). Shared by the
// client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"
#include "zephrin/game_records.h"

namespace cvgame::msg {

enum ActionBarMessageId : uint16_t {
  kSpeedBarList = 240,
  kSpeedBarClear = 242,
};

// At least 3 + 10 x count bytes; bytes after the records are not read.
struct SpeedBarList {
  CVGAME_MESSAGE_HEAD(kSpeedBarList, "GMA2C_PLAYER_SPEEDBARLIST", false)
  std::vector<zephrin::SpeedBarInfo> entries;  // the count byte is entries.size()
};

// The client empties a position: exactly 3 bytes.
struct SpeedBarClear {
  CVGAME_MESSAGE_HEAD(kSpeedBarClear, "GMC2A_PLAYER_SPEEDBAR_CLEAR", true)
  uint8_t position = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeActionBar(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                       bool& known);

}  // namespace cvgame::msg
