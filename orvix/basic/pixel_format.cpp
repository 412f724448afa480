/*
 * Describes pixel formats by masks, shifts and losses, and converts single pixels between them
 * through 8-bit red, green, blue and alpha. ConvertPixel unpacks the source into the four channels
 * and packs them for the destination, with the table driving both steps. Pixels are read and
 * written most significant byte first, so the masks follow memory order whatever the host's byte
 * order.
 */
#include "orvix/basic/pixel_format.h"

namespace orvix::basic {
namespace {

// Zero bits per pixel marks a format that cannot be handled pixel by pixel: UnpackPixel and
// PackPixel return early and GetBitsPerPixel gives 0.
constexpr PixelFormatDesc kNoLayout = {0, 0, 0, 0, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0};

// Indexed directly by format number, so the rows must stay in that order. Each row gives the bits
// per pixel, the red, green, blue and alpha masks, their shifts, their losses, and fourSlots.
constexpr PixelFormatDesc kFormats[kPixelFormatCount] = {
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF, {24, 16, 8, 0}, {0, 0, 0, 0}, 1},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0, {24, 16, 8, 0}, {0, 0, 0, 0}, 1},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, {16, 8, 0, 24}, {0, 0, 0, 0}, 1},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, {16, 8, 0, 24}, {0, 0, 0, 0}, 1},
    {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF, {8, 16, 24, 0}, {0, 0, 0, 0}, 1},
    {32, 0x0000FF00, 0x00FF0000, 0xFF000000, 0, {8, 16, 24, 0}, {0, 0, 0, 0}, 1},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, {0, 8, 16, 24}, {0, 0, 0, 0}, 1},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0, {0, 8, 16, 24}, {0, 0, 0, 0}, 1},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0, {16, 8, 0, 0}, {0, 0, 0, 0}, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0, {0, 8, 16, 0}, {0, 0, 0, 0}, 0},
    {16, 0xF000, 0x0F00, 0x00F0, 0x000F, {12, 8, 4, 0}, {4, 4, 4, 4}, 1},
    {16, 0xF000, 0x0F00, 0x00F0, 0, {12, 8, 4, 0}, {4, 4, 4, 4}, 1},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, {8, 4, 0, 12}, {4, 4, 4, 4}, 1},
    {16, 0x0F00, 0x00F0, 0x000F, 0, {8, 4, 0, 12}, {4, 4, 4, 4}, 1},
    {16, 0x00F0, 0x0F00, 0xF000, 0x000F, {4, 8, 12, 0}, {4, 4, 4, 4}, 1},
    {16, 0x00F0, 0x0F00, 0xF000, 0, {4, 8, 12, 0}, {4, 4, 4, 4}, 1},
    {16, 0x000F, 0x00F0, 0x0F00, 0xF000, {0, 4, 8, 12}, {4, 4, 4, 4}, 1},
    {16, 0x000F, 0x00F0, 0x0F00, 0, {0, 4, 8, 12}, {4, 4, 4, 4}, 1},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, {10, 5, 0, 15}, {3, 3, 3, 7}, 1},
    {16, 0x7C00, 0x03E0, 0x001F, 0, {10, 5, 0, 15}, {3, 3, 3, 7}, 1},
    {16, 0xF800, 0x07C0, 0x003E, 0x0001, {11, 6, 1, 0}, {3, 3, 3, 7}, 1},
    {16, 0xF800, 0x07C0, 0x003E, 0, {11, 6, 1, 0}, {3, 3, 3, 7}, 1},
    {16, 0xF800, 0x07E0, 0x001F, 0, {11, 5, 0, 0}, {3, 2, 3, 0}, 0},
    {8, 0, 0, 0, 0xFF, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    {8, 0xFF, 0xFF, 0xFF, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
    {16, 0xFF00, 0xFF00, 0xFF00, 0x00FF, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    {16, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    kNoLayout,
    kNoLayout,
    kNoLayout,
    kNoLayout,
    kNoLayout,
    kNoLayout,
    kNoLayout,
    kNoLayout,
};

// Moves the field down and scales it up by the lost bits: a 5-bit 16 with loss 3 becomes 128.
// Where a mask selects the high byte with shift and loss 0, the right shift by 8 brings it down,
// so 0xAB00 gives 0xAB.
uint8_t unpackChannel(uint32_t value, uint32_t mask, uint8_t shift, uint8_t loss) {
  const uint32_t v = (value & mask) >> shift;
  return static_cast<uint8_t>((v >> (8 - loss)) + ((v & 0xFF) << loss));
}

// The mask cuts off the low bits that do not fit. Channel 200 with shift 11 and loss 3 gives 25 <<
// 11, or 0xC800.
uint32_t packChannel(uint8_t channel, uint32_t mask, uint8_t shift, uint8_t loss) {
  return ((static_cast<uint32_t>(channel) << shift) >> loss) & mask;
}

}  // namespace

const PixelFormatDesc* GetPixelFormatDesc(int64_t format) {
  return format >= 0 && format < kPixelFormatCount ? &kFormats[format] : nullptr;
}

uint32_t GetBitsPerPixel(int64_t format) {
  const PixelFormatDesc* desc = GetPixelFormatDesc(format);
  return desc ? desc->bitsPerPixel : 0;
}

// Leaves the outputs untouched for an unknown format or one without a layout. A format with no
// alpha mask reads as opaque, 255.
void UnpackPixel(int32_t format, const uint8_t* source, uint8_t* red, uint8_t* green, uint8_t* blue,
                 uint8_t* alpha) {
  const PixelFormatDesc* d = GetPixelFormatDesc(format);
  if (d == nullptr) return;
  const uint32_t bytes = d->bitsPerPixel / 8;
  if (bytes == 0 || d->bitsPerPixel % 8 != 0) return;
  uint32_t value = 0;
  // Bytes 0x10, 0x20, 0x30 build 0x102030, from which the red mask 0xFF0000 yields 0x10.
  for (uint32_t i = 0; i < bytes; ++i) value = (value << 8) | source[i];
  *red = unpackChannel(value, d->redMask, d->shift[0], d->loss[0]);
  *green = unpackChannel(value, d->greenMask, d->shift[1], d->loss[1]);
  *blue = unpackChannel(value, d->blueMask, d->shift[2], d->loss[2]);
  *alpha = d->alphaMask == 0 ? 255 : unpackChannel(value, d->alphaMask, d->shift[3], d->loss[3]);
}

void PackPixel(int32_t format, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha,
               uint8_t* destination) {
  const PixelFormatDesc* d = GetPixelFormatDesc(format);
  if (d == nullptr) return;
  const uint32_t bytes = d->bitsPerPixel / 8;
  if (bytes == 0) return;
  uint32_t value = packChannel(red, d->redMask, d->shift[0], d->loss[0]) |
                   packChannel(green, d->greenMask, d->shift[1], d->loss[1]) |
                   packChannel(blue, d->blueMask, d->shift[2], d->loss[2]);
  // With a fourth slot but no alpha mask, the spare bits stay 0.
  if (d->fourSlots == 1) value |= packChannel(alpha, d->alphaMask, d->shift[3], d->loss[3]);
  for (uint32_t i = 0; i < bytes; ++i)
    destination[i] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - i)));
}

void ConvertPixel(int32_t sourceFormat, int32_t destinationFormat, const uint8_t* source,
                  uint8_t* destination) {
  // Zeroed because UnpackPixel may set nothing; the destination then receives zeros.
  uint8_t r = 0, g = 0, b = 0, a = 0;
  UnpackPixel(sourceFormat, source, &r, &g, &b, &a);
  PackPixel(destinationFormat, r, g, b, a, destination);
}

}  // namespace orvix::basic
