#pragma once
// A message of the game's protocol as the bytes the stand-in sends.
#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The message's encoder is the one declared beside its type.
template <typename Message>
cvgame::msg::Bytes encoded(const Message& message) {
  cvgame::msg::Bytes bytes;
  encode(message, bytes);
  return bytes;
}

}  // namespace orvix::testpeer
