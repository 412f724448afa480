#pragma once
// The round trip the message fuzz targets ask of a family's codec: a
// message the family decodes encodes back to the bytes it read, and one it
// refuses leaves nothing written.
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace fuzz_messages {

// A family's re-encoder (msg::reencodeFriend and its sisters).
using Reencode = bool (*)(uint16_t id, const uint8_t* data, uint32_t length,
                          cvgame::msg::Bytes& out, int& read, bool& known);

// The bytes the codec read of the message, or -1 when it refused it;
// `fail` is called with the rule the codec broke.
inline int RecodedLength(Reencode reencode, const std::vector<uint8_t>& message,
                         void (*fail)(const char*)) {
  cvgame::msg::Bytes again;
  int read = -1;
  bool known = false;
  const auto id = static_cast<uint16_t>(message[0] | message[1] << 8);
  if (!reencode(id, message.data(), static_cast<uint32_t>(message.size()), again, read, known)) {
    if (!again.empty() || read != -1) fail("a refused message left bytes");
    return -1;
  }
  if (read < 0 || static_cast<size_t>(read) > message.size() ||
      again != cvgame::msg::Bytes(message.begin(), message.begin() + read))
    fail("a decoded message encodes to other bytes");
  return read;
}

}  // namespace fuzz_messages
