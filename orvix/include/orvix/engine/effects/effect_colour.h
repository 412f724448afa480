#pragma once
// Vertex colours of the effect nodes: each of red, green, blue and alpha
// held within 0 to 1 (not a number counts as 0), times 255, truncated, and
// packed as A·2^24 + B·2^16 + G·2^8 + R, the byte order R, G, B, A that the
// OpenGL device's colour streams read.
#include <algorithm>
#include <cstdint>

namespace orvix::engine {

// One channel: held within 0 to 1, times 255, truncated.
inline uint32_t effectColourByte(float value) {
  const float held = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
  return static_cast<uint32_t>(held * 255.0f);
}

inline uint32_t packEffectColour(const float rgba[4]) {
  return (effectColourByte(rgba[3]) << 24) | (effectColourByte(rgba[2]) << 16) |
         (effectColourByte(rgba[1]) << 8) | effectColourByte(rgba[0]);
}

}  // namespace orvix::engine
