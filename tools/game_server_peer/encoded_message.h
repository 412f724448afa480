#pragma once
// A message of the game's protocol as the bytes the stand-in sends, and
// one the client sent read into its record.
#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The message's encoder is the one declared beside its type.
template <typename Message>
cvgame::msg::Bytes encoded(const Message& message) {
  cvgame::msg::Bytes bytes;
  encode(message, bytes);
  return bytes;
}

// True when the bytes decode as the record.
template <typename Record>
bool decoded(const cvgame::msg::Bytes& message, Record& record) {
  return decode(message.data(), static_cast<uint32_t>(message.size()), record) >= 0;
}

}  // namespace orvix::testpeer
