#include <gtest/gtest.h>

#include <array>

#include "orvix/basic/pixel_format.h"

namespace orvix::basic {
namespace {

struct Rgba {
  uint8_t r, g, b, a;
};

Rgba unpack(int32_t format, const uint8_t* bytes) {
  Rgba c{1, 2, 3, 4};
  UnpackPixel(format, bytes, &c.r, &c.g, &c.b, &c.a);
  return c;
}

// Every format packs one colour into its documented memory order.
TEST(PixelFormat, PackWritesMemoryOrderOfEveryFormat) {
  struct Case {
    int32_t format;
    std::array<uint8_t, 4> bytes;
    uint32_t count;
  };
  // Colour r=0xF0 g=0xA0 b=0x50 a=0x30; an unused slot is written as zero.
  const Case cases[] = {
      {PF_RGBA8, {0xF0, 0xA0, 0x50, 0x30}, 4},
      {PF_RGBX8, {0xF0, 0xA0, 0x50, 0x00}, 4},
      {PF_ARGB8, {0x30, 0xF0, 0xA0, 0x50}, 4},
      {PF_XRGB8, {0x00, 0xF0, 0xA0, 0x50}, 4},
      {PF_BGRA8, {0x50, 0xA0, 0xF0, 0x30}, 4},
      {PF_BGRX8, {0x50, 0xA0, 0xF0, 0x00}, 4},
      {PF_ABGR8, {0x30, 0x50, 0xA0, 0xF0}, 4},
      {PF_XBGR8, {0x00, 0x50, 0xA0, 0xF0}, 4},
      {PF_RGB8, {0xF0, 0xA0, 0x50}, 3},
      {PF_BGR8, {0x50, 0xA0, 0xF0}, 3},
      {PF_RGBA4, {0xFA, 0x53}, 2},
      {PF_RGBX4, {0xFA, 0x50}, 2},
      {PF_ARGB4, {0x3F, 0xA5}, 2},
      {PF_XRGB4, {0x0F, 0xA5}, 2},
      {PF_BGRA4, {0x5A, 0xF3}, 2},
      {PF_BGRX4, {0x5A, 0xF0}, 2},
      {PF_ABGR4, {0x35, 0xAF}, 2},
      {PF_XBGR4, {0x05, 0xAF}, 2},
      // A1 R5 G5 B5: r 30, g 20, b 10, a 0 -> 0 11110 10100 01010
      {PF_A1RGB5, {0x7A, 0x8A}, 2},
      {PF_X1RGB5, {0x7A, 0x8A}, 2},
      // R5 G5 B5 A1: 11110 10100 01010 0
      {PF_RGB5A1, {0xF5, 0x14}, 2},
      {PF_RGB5X1, {0xF5, 0x14}, 2},
      // R5 G6 B5: 11110 101000 01010
      {PF_R5G6B5, {0xF5, 0x0A}, 2},
      {PF_A8, {0x30}, 1},
      {PF_L8, {0xF0 | 0xA0 | 0x50}, 1},
      // Grey and alpha keep shift 0: the grey mask lies above an 8-bit channel,
      // so packing writes no grey (unpacking reads it).
      {PF_L8A8, {0x00, 0x30}, 2},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, 5> out{0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    PackPixel(c.format, 0xF0, 0xA0, 0x50, 0x30, out.data());
    for (uint32_t i = 0; i < c.count; ++i) EXPECT_EQ(out[i], c.bytes[i]) << c.format << " " << i;
    EXPECT_EQ(out[c.count], 0xEE) << c.format;
    EXPECT_EQ(GetBitsPerPixel(c.format), c.count * 8) << c.format;
  }
}

// Where a format keeps every bit of a channel, unpack undoes pack; narrow
// channels come back shifted up with zero low bits.
TEST(PixelFormat, RoundTripOverAllFormats) {
  for (int32_t format = 0; format < kPixelFormatCount; ++format) {
    const PixelFormatDesc* d = GetPixelFormatDesc(format);
    ASSERT_NE(d, nullptr);
    if (d->bitsPerPixel == 0) {
      uint8_t out[4] = {9, 9, 9, 9};
      PackPixel(format, 1, 2, 3, 4, out);
      EXPECT_EQ(out[0], 9) << format;  // no layout: nothing written
      continue;
    }
    if (format == PF_L8 || format == PF_L8A8 || format == PF_L16 || format == PF_A8) continue;
    uint8_t bytes[4] = {};
    PackPixel(format, 0xF3, 0xA7, 0x5B, 0x3C, bytes);
    const Rgba c = unpack(format, bytes);
    auto keep = [](uint8_t v, uint8_t loss) { return static_cast<uint8_t>((v >> loss) << loss); };
    EXPECT_EQ(c.r, keep(0xF3, d->loss[0])) << format;
    EXPECT_EQ(c.g, keep(0xA7, d->loss[1])) << format;
    EXPECT_EQ(c.b, keep(0x5B, d->loss[2])) << format;
    EXPECT_EQ(c.a, d->alphaMask ? keep(0x3C, d->loss[3]) : 255) << format;
  }
}

TEST(PixelFormat, NarrowChannelsShiftUpWithoutReplication) {
  const uint8_t red31[2] = {0xF8, 0x00};  // R5G6B5 red 31
  EXPECT_EQ(unpack(PF_R5G6B5, red31).r, 248);
  const uint8_t red16[2] = {0x80, 0x00};
  EXPECT_EQ(unpack(PF_R5G6B5, red16).r, 128);
  const uint8_t green63[2] = {0x07, 0xE0};
  EXPECT_EQ(unpack(PF_R5G6B5, green63).g, 252);
  const uint8_t red4[2] = {0xA0, 0x00};  // RGBA4 red 0xA
  EXPECT_EQ(unpack(PF_RGBA4, red4).r, 0xA0);
}

TEST(PixelFormat, ConvertExamples) {
  uint8_t out[4] = {};
  const uint8_t rgb[3] = {10, 20, 40};
  ConvertPixel(PF_RGB8, PF_RGBA8, rgb, out);
  EXPECT_EQ(out[3], 255);
  ConvertPixel(PF_RGB8, PF_L8, rgb, out);
  EXPECT_EQ(out[0], 10 | 20 | 40);
  const Rgba grey = unpack(PF_L8, out);
  EXPECT_EQ(grey.r, 62);
  EXPECT_EQ(grey.g, 62);
  EXPECT_EQ(grey.b, 62);
  EXPECT_EQ(grey.a, 255);
  const uint8_t rgba[4] = {0x12, 0x34, 0x56, 0x78};
  ConvertPixel(PF_RGBA8, PF_R5G6B5, rgba, out);
  EXPECT_EQ(out[0], 0x11);
  EXPECT_EQ(out[1], 0xAA);
  uint8_t three[3] = {};
  ConvertPixel(PF_RGBA8, PF_RGB8, rgba, three);
  EXPECT_EQ(three[0], 0x12);
  EXPECT_EQ(three[2], 0x56);
}

TEST(PixelFormat, InvalidFormatsHaveNoLayout) {
  EXPECT_EQ(GetPixelFormatDesc(-1), nullptr);
  EXPECT_EQ(GetPixelFormatDesc(PF_NONE), nullptr);
  EXPECT_EQ(GetBitsPerPixel(PF_NONE), 0u);
  EXPECT_EQ(GetBitsPerPixel(PF_DXT5), 0u);
}

}  // namespace
}  // namespace orvix::basic
