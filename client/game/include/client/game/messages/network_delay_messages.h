#pragma once
// The server's delay check: the client's tick that the server echoes with
// its own timings. Shared by the client and the game-server stand-in, like
// the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum NetworkDelayMessageId : uint16_t {
  kNetworkDelayCheck = 1287,
};

// Exactly 18 bytes: the echoed tick, then the gateway's round trip to the
// game server, the game server's frame time and the gateway's frame time,
// all in ms.
struct NetworkDelayCheck {
  CVGAME_MESSAGE_HEAD(kNetworkDelayCheck, "GM_A2C_NETWORK_DELAY_CHECK", true)
  static constexpr uint32_t kLength = 18;
  uint32_t tick = 0;
  uint32_t serverRoundTrip = 0;
  uint32_t serverFrame = 0;
  uint32_t gatewayFrame = 0;
};

// reencode's part for the message above (see login_messages.h).
bool reencodeNetworkDelay(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known);

}  // namespace cvgame::msg
