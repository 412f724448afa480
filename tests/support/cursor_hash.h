#pragma once
// The hash tools/x11-host prints for a cursor image of command 14: FNV-1a
// (32-bit) over the 4096 pixel bytes, blue first, as hexadecimal text.
#include <cstdint>
#include <cstdio>
#include <string>

namespace orvix::test {

inline std::string CursorImageHash(const uint32_t* pixels) {
  uint32_t hash = 2166136261u;
  for (int i = 0; i < 32 * 32; ++i) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (pixels[i] >> (8 * b)) & 0xFF;
      hash *= 16777619u;
    }
  }
  char text[16];
  std::snprintf(text, sizeof text, "%08x", hash);
  return text;
}

}  // namespace orvix::test
