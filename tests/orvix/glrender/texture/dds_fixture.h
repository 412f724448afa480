#pragma once
// DDS files for the tests: the image tests' header writer with named
// fields, and level data compressed with the engine's block encoders.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/basic/block_compress.h"
#include "orvix/basic/image_fixtures.h"

namespace orvix::test {

struct DDSHeaderFields {
  uint32_t width = 4;
  uint32_t height = 4;
  uint32_t flags = 0x1 | 0x2 | 0x4 | 0x1000;
  uint32_t mipCount = 0;
  uint32_t pixelFlags = 0x4;  // four-character code
  const char* fourCC = "DXT1";
  uint32_t bits = 0;
  uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
};

inline std::vector<uint8_t> DDSHeader(const DDSHeaderFields& f) {
  const DdsPixelFormat format{f.pixelFlags, (f.pixelFlags & 0x4) ? f.fourCC : nullptr,
                              f.bits,       f.masks[0],
                              f.masks[1],   f.masks[2],
                              f.masks[3]};
  return WriteDds(f.width, f.height, format, {}, f.flags | (f.mipCount > 0 ? 0x20000u : 0u),
                  f.mipCount);
}

// The 32-bit BGRA, 24-bit BGR and 16-bit layouts the upload accepts.
inline DDSHeaderFields DDSRGB(uint32_t width, uint32_t height, uint32_t bits, bool alpha) {
  DDSHeaderFields f;
  f.width = width;
  f.height = height;
  f.pixelFlags = 0x40 | (alpha ? 0x1 : 0x0);
  f.bits = bits;
  if (bits == 32) {
    const uint32_t m[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    std::memcpy(f.masks, m, sizeof(m));
  } else if (bits == 24) {
    const uint32_t m[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    std::memcpy(f.masks, m, sizeof(m));
  } else if (alpha) {
    const uint32_t m[4] = {0x7C00, 0x3E0, 0x1F, 0x8000};
    std::memcpy(f.masks, m, sizeof(m));
  } else {
    const uint32_t m[4] = {0xF800, 0x7E0, 0x1F, 0};
    std::memcpy(f.masks, m, sizeof(m));
  }
  return f;
}

// A DXT file of one level made from 32-bit work pixels (blue, green, red,
// alpha); fourCC "DXT1", "DXT3" or "DXT5".
inline std::vector<uint8_t> DXTFile(const char* fourCC, const std::vector<uint8_t>& bgra,
                                    uint32_t width, uint32_t height) {
  DDSHeaderFields f;
  f.width = width;
  f.height = height;
  f.fourCC = fourCC;
  std::vector<uint8_t> out = DDSHeader(f);
  const bool dxt1 = std::string(fourCC) == "DXT1";
  const uint32_t blockBytes = dxt1 ? 8 : 16;
  std::vector<uint8_t> blocks((width / 4) * (height / 4) * blockBytes);
  const uint32_t pitch = (width / 4) * blockBytes;
  if (dxt1)
    orvix::basic::CompressDXT1(blocks.data(), pitch, bgra.data(), width * 4, width, height);
  else if (std::string(fourCC) == "DXT3")
    orvix::basic::CompressDXT3(blocks.data(), pitch, bgra.data(), width * 4, width, height);
  else
    orvix::basic::CompressDXT5(blocks.data(), pitch, bgra.data(), width * 4, width, height);
  out.insert(out.end(), blocks.begin(), blocks.end());
  return out;
}

}  // namespace orvix::test
