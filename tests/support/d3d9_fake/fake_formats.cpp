// Storage sizes of the formats the fake can hold.
#include "support/d3d9_fake/fake_formats.h"

namespace orvix::test::d3d9 {

// unitBytes counts one 4x4 block when the flag is true and one pixel otherwise. A format not
// listed gets an empty size, which is how validTextureFormat refuses it, so a new case here also
// makes the format creatable.
FakeFormatSize FakeFormatSizeOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_DXT1: return {8, true};
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return {16, true};
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_P8:
    case D3DFMT_R3G3B2:
    case D3DFMT_A4L4: return {1, false};
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
    case D3DFMT_V8U8:
    case D3DFMT_R16F:
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_INDEX16: return {2, false};
    case D3DFMT_R8G8B8: return {3, false};
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_G16R16:
    case D3DFMT_G16R16F:
    case D3DFMT_R32F:
    case D3DFMT_V16U16:
    case D3DFMT_Q8W8V8U8:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D24FS8:
    case D3DFMT_D32F_LOCKABLE:
    case D3DFMT_INDEX32: return {4, false};
    case D3DFMT_A16B16G16R16:
    case D3DFMT_A16B16G16R16F:
    case D3DFMT_G32R32F: return {8, false};
    case D3DFMT_A32B32G32R32F: return {16, false};
    default: return {};
  }
}

// A partial block takes a whole one: 10 pixels of DXT1 are 3 blocks, or 24 bytes, while 10 pixels
// of D3DFMT_A8R8G8B8 are 40. Working in 64 bits keeps wide rows from overflowing.
uint64_t FakeRowBytes(D3DFORMAT format, uint32_t width) {
  const FakeFormatSize size = FakeFormatSizeOf(format);
  const uint64_t units = size.block ? (uint64_t{width} + 3) / 4 : width;
  return units * size.unitBytes;
}

// For block formats this counts rows of blocks, so a height of 10 gives 3 and a height of 2 gives
// 1.
uint32_t FakeRowCount(D3DFORMAT format, uint32_t height) {
  return FakeFormatSizeOf(format).block ? (height + 3) / 4 : height;
}

// Halves each side down to 1 and holds it there until the other arrives: 8x2 goes through 4x1 and
// 2x1 to 1x1, which makes 4 levels. A zero side is treated as 1.
uint32_t FakeFullChainLength(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

}  // namespace orvix::test::d3d9
