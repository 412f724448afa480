#pragma once
// The use of an item that takes time: its start and its end from the
// server, and the client's notice that the use's time is up. Shared by the
// client and the game-server stand-in, like the login road's
// (login_messages.h). Bytes that the client does not read are kept, so
// that a record encodes to the bytes it was read from.
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum ItemUseMessageId : uint16_t {
  kItemUse = 316,
  kItemUseComplete = 773,
  kItemUseEnd = 774,
};

// A player uses an item: its MPID and the use's time (at least 23 bytes;
// later bytes are not read).
struct ItemUse {
  CVGAME_MESSAGE_HEAD(kItemUse, "GMA2C_ITEM_USE", false)
  Mpid user;
  uint8_t unread[9] = {};
  uint32_t useMs = 0;
};

// The player's use of the item ends (at least 10 bytes).
struct ItemUseEnd {
  CVGAME_MESSAGE_HEAD(kItemUseEnd, "GMA2C_ITEM_USE_END", false)
  Mpid user;
};

// The local player's use time is up: the id alone.
struct ItemUseComplete {
  CVGAME_MESSAGE_HEAD(kItemUseComplete, "GMC2A_ITEM_USE_COMPLETE", true)
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeItemUse(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known);

}  // namespace cvgame::msg
