#pragma once
// Vertex colours of the effect nodes: each of red, green, blue and alpha
// held within 0 to 1 (not a number counts as 0), times 255, truncated, and
// packed as A·2^24 + B·2^16 + G·2^8 + R, the byte order R, G, B, A that the
// OpenGL device's colour streams read.
#include <algorithm>
#include <cstdint>

namespace orvix::engine {

inline uint32_t packEffectColour(const float rgba[4]) {
  uint32_t bytes[4];
  for (int i = 0; i < 4; ++i) {
    const float held = rgba[i] > 0.0f ? std::min(rgba[i], 1.0f) : 0.0f;
    bytes[i] = static_cast<uint32_t>(held * 255.0f);
  }
  return (bytes[3] << 24) | (bytes[2] << 16) | (bytes[1] << 8) | bytes[0];
}

}  // namespace orvix::engine
