#pragma once
// The 35 pixel formats of CPU-side images and the per-pixel conversion
// between them. A pixel value is its bytes read most significant first.
#include <cstdint>

namespace orvix::basic {

enum PixelFormat : int32_t {
  PF_RGBA8 = 0,
  PF_RGBX8,
  PF_ARGB8,
  PF_XRGB8,
  PF_BGRA8,
  PF_BGRX8,
  PF_ABGR8,
  PF_XBGR8,
  PF_RGB8,
  PF_BGR8,
  PF_RGBA4,
  PF_RGBX4,
  PF_ARGB4,
  PF_XRGB4,
  PF_BGRA4,
  PF_BGRX4,
  PF_ABGR4,
  PF_XBGR4,
  PF_A1RGB5,
  PF_X1RGB5,
  PF_RGB5A1,
  PF_RGB5X1,
  PF_R5G6B5,
  PF_A8,
  PF_L8,
  PF_L8A8,
  PF_L16,
  PF_R16F,
  PF_R32F,
  PF_D24S8,
  PF_DXT1,
  PF_DXT2,
  PF_DXT3,
  PF_DXT4,
  PF_DXT5,
  PF_NONE = 35,
};

struct PixelFormatDesc {
  uint32_t bitsPerPixel;
  uint32_t redMask, greenMask, blueMask, alphaMask;
  uint8_t shift[4];  // red, green, blue, alpha
  uint8_t loss[4];
  uint32_t fourSlots;
};

constexpr int32_t kPixelFormatCount = 35;

// The table entry, or null for a value outside 0 to 34.
const PixelFormatDesc* GetPixelFormatDesc(int64_t format);
// Bits per pixel; 0 for formats without a layout and for invalid values.
uint32_t GetBitsPerPixel(int64_t format);

void UnpackPixel(int32_t format, const uint8_t* source, uint8_t* red, uint8_t* green, uint8_t* blue,
                 uint8_t* alpha);
void PackPixel(int32_t format, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
               uint8_t* destination);
void ConvertPixel(int32_t sourceFormat, int32_t destinationFormat, const uint8_t* source,
                  uint8_t* destination);

}  // namespace orvix::basic
