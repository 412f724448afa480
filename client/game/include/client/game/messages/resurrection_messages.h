#pragma once
// Another player's offer to resurrect the user, and the user's answer.
// Shared by the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum ResurrectionMessageId : uint16_t {
  kResurrectByOther = 1157,
  kResurrectAnswer = 1158,
};

// The offering player's MPID (at least 10 bytes; later bytes are not read).
struct ResurrectByOther {
  CVGAME_MESSAGE_HEAD(kResurrectByOther, "GMA2C_RESURRENT_BY_OTHER", false)
  Mpid offering;
};

// The answer: 1 accepts, 0 declines (exactly 3 bytes).
struct ResurrectAnswer {
  CVGAME_MESSAGE_HEAD(kResurrectAnswer, "GMC2A_RESURRENT_ANSWER", true)
  uint8_t answer = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeResurrection(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                          bool& known);

}  // namespace cvgame::msg
