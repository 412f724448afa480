// Normal maps from height images and the faces of the normalization cube
// map: the per-pixel arithmetic the texture kinds and texture maps share.
#include <cmath>
#include <cstring>

#include "orvix/glrender/texture.h"

namespace orvix::glrender {

namespace {

// Maps -1..1 to 0..255 and drops the fraction: -1 gives 0, 0 gives 127 and 1 gives 255. The input
// must lie in that range.
uint8_t normalByte(float c) { return static_cast<uint8_t>((c + 1.0f) * 127.5f); }

// Heights are one byte at `offset` in pixels of `stride` bytes.
void makeNormalMap(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height,
                   uint32_t stride, uint32_t offset) {
  auto h = [&](uint32_t x, uint32_t y) {
    return static_cast<float>(in[(static_cast<size_t>(y) * width + x) * stride + offset]);
  };
  if (width > 2 && height > 2) {
    // Edge pixels are skipped because each normal needs all four neighbours. Writing y + 1 <
    // height avoids subtracting from an unsigned value.
    for (uint32_t y = 1; y + 1 < height; ++y) {
      for (uint32_t x = 1; x + 1 < width; ++x) {
        const float dx = (h(x + 1, y) - h(x - 1, y)) / 255.0f;
        const float dy = (h(x, y + 1) - h(x, y - 1)) / 255.0f;
        // The normal leans away from rising heights. With 0 on the left, 255 on the right and no
        // vertical change, it is (-2, 0, 4), which becomes the bytes 70, 127, 241.
        float n[3] = {-2.0f * dx, -2.0f * dy, 4.0f};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        uint8_t* pixel = out + (static_cast<size_t>(y) * width + x) * 3;
        for (int c = 0; c < 3; ++c) pixel[c] = normalByte(n[c] / length);
      }
    }
  }
  const size_t row = static_cast<size_t>(width) * 3;
  // The edges take the normals of their inner neighbours. Rows come before columns, so the
  // corners, filled by the column step, pick up values that the row step has already set.
  if (height >= 2) {
    std::memcpy(out, out + row, row);
    std::memcpy(out + (height - 1) * row, out + (height - 2) * row, row);
  }
  if (width >= 2) {
    for (uint32_t y = 0; y < height; ++y) {
      uint8_t* line = out + y * row;
      std::memcpy(line, line + 3, 3);
      std::memcpy(line + (width - 1) * 3, line + (width - 2) * 3, 3);
    }
  }
}

}  // namespace

// The height is the alpha byte or the first colour byte. The output has three bytes a pixel, so
// out needs width * height * 3 bytes.
void MakeNormalMapFromRGBA(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height,
                           bool useAlpha) {
  makeNormalMap(out, in, width, height, 4, useAlpha ? 3 : 0);
}

// Only the first byte of each pixel counts as height; the other two are ignored.
void MakeNormalMapFromRGB(uint8_t* out, const uint8_t* in, uint32_t width, uint32_t height) {
  makeNormalMap(out, in, width, height, 3, 0);
}

// Writes, for each texel, the unit vector from the cube's centre through that texel, packed into
// three bytes.
void FillNormalizationCubeFace(uint8_t* rgb, uint32_t size, uint32_t face) {
  for (uint32_t j = 0; j < size; ++j) {
    // The half step aims at texel centres: a size of 4 gives -0.75, -0.25, 0.25 and 0.75.
    const float t = 2.0f * (static_cast<float>(j) + 0.5f) / static_cast<float>(size) - 1.0f;
    for (uint32_t i = 0; i < size; ++i) {
      const float s = 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(size) - 1.0f;
      float d[3];
      // Faces follow OpenGL's cube map order: +X, -X, +Y, -Y, +Z, -Z. Any number above 4 is
      // treated as the last.
      switch (face) {
        case 0:
          d[0] = 1;
          d[1] = -t;
          d[2] = -s;
          break;
        case 1:
          d[0] = -1;
          d[1] = -t;
          d[2] = s;
          break;
        case 2:
          d[0] = s;
          d[1] = 1;
          d[2] = t;
          break;
        case 3:
          d[0] = s;
          d[1] = -1;
          d[2] = -t;
          break;
        case 4:
          d[0] = s;
          d[1] = -t;
          d[2] = 1;
          break;
        default:
          d[0] = -s;
          d[1] = -t;
          d[2] = -1;
          break;
      }
      // One component is always 1 or -1, so the length is at least 1 and the division below cannot
      // be by zero.
      const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      uint8_t* pixel = rgb + (static_cast<size_t>(j) * size + i) * 3;
      // Truncated, not rounded: the texture maps' cube map gives the same bytes.
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(127.0f * d[c] / length + 128.0f);
    }
  }
}

}  // namespace orvix::glrender
