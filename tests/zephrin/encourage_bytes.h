// Encouragement record messages as the server writes them: the payload
// after the message id, little-endian, cut or padded to a given size.
#pragma once

#include <cstdint>
#include <vector>

namespace zephrin::test {

struct EncouragePayload {
  uint8_t loginDays = 3;
  uint32_t weeklySeconds = 0x01020304;
  uint32_t currentSeconds = 4000000000u;
  uint8_t flagLength = 32;
  uint8_t flags[32] = {};

  // The 48 bytes of a full record, cut to (or zero-padded up to) size.
  std::vector<uint8_t> bytes(size_t size = 48) const {
    std::vector<uint8_t> out(48, 0);
    out[0] = loginDays;
    for (int i = 0; i < 4; ++i) {
      out[4 + i] = static_cast<uint8_t>(weeklySeconds >> (8 * i));
      out[8 + i] = static_cast<uint8_t>(currentSeconds >> (8 * i));
    }
    out[12] = flagLength;
    for (int i = 0; i < 32; ++i) out[16 + i] = flags[i];
    out.resize(size, 0);
    return out;
  }
};

}  // namespace zephrin::test
