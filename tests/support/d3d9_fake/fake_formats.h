#pragma once
// Storage sizes of the formats the fake can hold: bytes of a texel, or of a
// 4 x 4 block for the block formats.
#include <cstdint>

#include "platform/d3d9/d3d9_formats.h"

namespace orvix::test::d3d9 {

struct FakeFormatSize {
  uint32_t unitBytes = 0;  // 0: the fake cannot hold this format
  bool block = false;
};

FakeFormatSize FakeFormatSizeOf(D3DFORMAT format);

// Bytes of one row of texels (or of 4 x 4 blocks) of the given width.
uint64_t FakeRowBytes(D3DFORMAT format, uint32_t width);
// Rows of texels (or of blocks) of the given height.
uint32_t FakeRowCount(D3DFORMAT format, uint32_t height);
// The number of levels of a full chain down to 1 x 1.
uint32_t FakeFullChainLength(uint32_t width, uint32_t height);

}  // namespace orvix::test::d3d9
