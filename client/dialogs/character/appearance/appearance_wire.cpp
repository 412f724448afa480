// The appearance change request packed little-endian without gaps.
#include "appearance_wire.h"

#include <cstddef>

namespace client::dialogs {

namespace {

// Shifts the values out byte by byte, lowest first, so the host's own byte order does not matter:
// id 748 (0x02EC) becomes EC 02, and a slot of 5 becomes 05 00 00 00 at offset 2.
void put32(std::array<uint8_t, 14>& out, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

std::array<uint8_t, 14> EncodeAppearanceChange(uint32_t slot, uint32_t style, uint32_t color) {
  std::array<uint8_t, 14> out{};
  out[0] = static_cast<uint8_t>(kAppearanceChangeId & 0xFF);
  out[1] = static_cast<uint8_t>(kAppearanceChangeId >> 8);
  put32(out, 2, slot);
  put32(out, 6, style);
  put32(out, 10, color);
  return out;
}

}  // namespace client::dialogs
