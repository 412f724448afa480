#pragma once
// Little-endian fields of a record already cut to its size: the callers
// read only offsets that the record's size holds.
#include <cstdint>
#include <cstring>
#include <span>

namespace cvgame::world {

inline uint32_t u32At(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
inline uint16_t u16At(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
inline float f32At(std::span<const uint8_t> bytes, size_t at) {
  const uint32_t bits = u32At(bytes, at);
  float value;
  static_assert(sizeof value == sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace cvgame::world
