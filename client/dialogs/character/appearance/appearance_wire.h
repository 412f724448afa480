#pragma once
// The appearance change request's bytes.
#include <array>
#include <cstdint>

namespace client::dialogs {

inline constexpr uint16_t kAppearanceChangeId = 748;

// Request 748 (14 bytes, little-endian): the item's slot, the hair style
// and the hair colour, each a u32 after the id.
std::array<uint8_t, 14> EncodeAppearanceChange(uint32_t slot, uint32_t style, uint32_t color);

}  // namespace client::dialogs
