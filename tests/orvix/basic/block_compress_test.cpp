#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "codec_fixture.h"
#include "orvix/basic/block_compress.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

uint32_t Word(const Bytes& b, size_t i) {
  return b[i] | b[i + 1] << 8 | b[i + 2] << 16 | static_cast<uint32_t>(b[i + 3]) << 24;
}

// The read-back palette rules written out again: 5/6-bit endpoints mixed in
// floating point, then scaled to 0..255 and rounded half up.
uint32_t ReferenceReadBack(uint16_t c0, uint16_t c1, uint32_t index, bool threeAllowed) {
  auto field = [](uint16_t c, int k) {
    return static_cast<float>(k == 0 ? c >> 11 : k == 1 ? (c >> 5) & 0x3F : c & 0x1F);
  };
  if (index == 3 && threeAllowed && c0 <= c1) return 0;
  uint32_t out = 0xFF000000;
  for (int k = 0; k < 3; ++k) {
    const float f0 = field(c0, k), f1 = field(c1, k);
    float v = index == 0 ? f0 : index == 1 ? f1 : 0;
    if (index >= 2)
      v = (c0 > c1 || !threeAllowed) ? (index == 2 ? (2 * f0 + f1) / 3 : (f0 + 2 * f1) / 3)
                                     : (f0 + f1) * 0.5f;
    const float scaled = v * 255.0f / (k == 1 ? 63.0f : 31.0f);
    uint32_t whole = static_cast<uint32_t>(scaled);
    if (scaled - static_cast<float>(whole) >= 0.5f) ++whole;
    out |= whole << (16 - 8 * k);
  }
  return out;
}

TEST(BlockCompress, ReadBackDxt1FollowsItsRounding) {
  Bytes pixels(64);
  Bytes white;
  PutLE16(white, 0xFFFF);
  PutLE16(white, 0x0000);
  PutLE32(white, 0);
  ReadBackDXT1(pixels.data(), 16, white.data(), 8, 4, 4);
  EXPECT_EQ(Word(pixels, 0), 0xFFFFFFFFu);
  const Bytes noise = Pattern(8 * 50, 11);
  for (int n = 0; n < 50; ++n) {
    const uint8_t* b = &noise[n * 8];
    ReadBackDXT1(pixels.data(), 16, b, 8, 4, 4);
    const uint16_t c0 = static_cast<uint16_t>(b[0] | b[1] << 8),
                   c1 = static_cast<uint16_t>(b[2] | b[3] << 8);
    const uint32_t indices = Word(Bytes(b + 4, b + 8), 0);
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(Word(pixels, 4 * i), ReferenceReadBack(c0, c1, (indices >> (2 * i)) & 3, true))
          << n << " " << i;
  }
}

TEST(BlockCompress, ReadBackDecodesAtLeastOneBlockAndKeepsInsideTheRegion) {
  Bytes pixels(4 * 4 * 4, 0xEE);
  Bytes block;
  PutLE16(block, 0xF800);
  PutLE16(block, 0xF800);
  PutLE32(block, 0);
  ReadBackDXT1(pixels.data(), 8, block.data(), 8, 2, 2);
  EXPECT_EQ(Word(pixels, 0), 0xFFFF0000u);
  EXPECT_EQ(Word(pixels, 12), 0xFFFF0000u);  // row 1, column 1
  EXPECT_EQ(pixels[16], 0xEE);               // nothing below row 1
}

TEST(BlockCompress, EncoderChoicesOfTheDocumentedBlocks) {
  Bytes pixels(64, 0);
  for (int i = 0; i < 16; ++i) {
    pixels[4 * i + 2] = static_cast<uint8_t>(16 * i);  // red ramp
    pixels[4 * i + 3] = 255;
  }
  pixels[4 * 5 + 3] = 0;  // one transparent pixel
  Bytes out(16);
  EXPECT_EQ(CompressDXT1(out.data(), 8, pixels.data(), 16, 4, 4), 8u);
  const uint32_t c0 = out[0] | out[1] << 8, c1 = out[2] | out[3] << 8;
  EXPECT_LE(c0, c1);
  EXPECT_EQ((Word(out, 4) >> 10) & 3, 3u);
  for (int i = 0; i < 16; ++i) pixels[4 * i + 3] = 200;
  std::fill(pixels.begin(), pixels.end(), 0);
  for (int i = 0; i < 16; ++i) {
    pixels[4 * i] = 30;
    pixels[4 * i + 3] = 200;
  }
  EXPECT_EQ(CompressDXT5(out.data(), 16, pixels.data(), 16, 4, 4), 16u);
  EXPECT_EQ(out[0], 200);
  EXPECT_EQ(out[1], 200);
  for (int i = 2; i < 8; ++i) EXPECT_EQ(out[i], 0);
}

// Pixels on a line between two colours rising together come back within
// the error of 5/6-bit endpoints; DXT3 alpha keeps 4 bits (up to 15 off),
// DXT5 also loses its inset.
TEST(BlockCompress, EncodeThenDecodeRandomBlocks) {
  const Bytes noise = Pattern(64 * 40, 21);
  for (int n = 0; n < 40; ++n) {
    const uint8_t* r = &noise[64 * n];
    uint8_t lo[4], hi[4];
    for (int k = 0; k < 4; ++k) {
      lo[k] = static_cast<uint8_t>(r[k] / 2);
      hi[k] = static_cast<uint8_t>(lo[k] + 60 + r[4 + k] / 4);
    }
    Bytes pixels(64);
    for (int i = 0; i < 16; ++i) {
      const int t = r[8 + i] % 4;
      for (int k = 0; k < 4; ++k)
        pixels[4 * i + k] = static_cast<uint8_t>(lo[k] + (hi[k] - lo[k]) * t / 3);
      pixels[4 * i + 3] = 255;
    }
    struct Pair {
      uint32_t (*compress)(uint8_t*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t);
      void (*decode)(uint8_t*, uint32_t, const uint8_t*, uint32_t, uint32_t, uint32_t);
      int tolerance;
    };
    const Pair pairs[] = {{CompressDXT1, ReadBackDXT1, 12},
                          {CompressDXT3, ReadBackDXT3, 15},
                          {CompressDXT5, ReadBackDXT5, 24}};
    for (const Pair& p : pairs) {
      Bytes blocks(16), back(64);
      p.compress(blocks.data(), 16, pixels.data(), 16, 4, 4);
      p.decode(back.data(), 16, blocks.data(), 16, 4, 4);
      for (int i = 0; i < 64; ++i)
        ASSERT_LE(std::abs(back[i] - pixels[i]), p.tolerance) << n << " " << i;
    }
  }
}

TEST(BlockCompress, ModulateColorModes) {
  const Bytes original{10, 100, 200, 128, 250, 250, 250, 0};
  Bytes pixels = original;
  const float white[4] = {1, 1, 1, 1};
  ModulateColor(pixels.data(), 2, 1, white, 0);
  EXPECT_EQ(pixels, original);
  const float tint[4] = {0.5f, 0.25f, 2.0f, 0.5f};
  pixels = original;
  ModulateColor(pixels.data(), 2, 1, tint, 1);
  // Pixel 1 has alpha 0: colour unchanged, alpha 255.
  EXPECT_EQ(pixels[4], 250);
  EXPECT_EQ(pixels[7], 255);
  // Pixel 0, a = 128: blue 10*(2*128+128)>>8 = 15, green 100*(0.25*128+128)>>8 = 62,
  // red 200*(0.5*128+128)>>8 = 150.
  EXPECT_EQ(pixels[0], 15);
  EXPECT_EQ(pixels[1], 62);
  EXPECT_EQ(pixels[2], 150);
  EXPECT_EQ(pixels[3], 255);
  // Mode 0 with a component above 1: the excess over 255 is shared.
  Bytes bright{200, 100, 50, 100};
  const float boost[4] = {1.0f, 1.0f, 2.0f, 0.5f};
  ModulateColor(bright.data(), 1, 1, boost, 0);
  // b 400, g 100, r 50: sum 550, excess 295 / 3 = 98.33 each.
  EXPECT_EQ(bright[0], 255);
  EXPECT_EQ(bright[1], 198);
  EXPECT_EQ(bright[2], 148);
  EXPECT_EQ(bright[3], 50);
}

// The per-texel rule as written out, against the tables the modulation
// uses: every channel value with every alpha, tints below and above 1, both
// modes; rows of a pitch keep the bytes between them.
TEST(BlockCompress, ModulatedRowsFollowThePerTexelRule) {
  const auto rule = [](uint8_t* p, const float colour[4], int mode) {
    const float bgr[3] = {colour[2], colour[1], colour[0]};
    if (mode == 1) {
      const float a = p[3];
      int32_t result[3], excess = 0;
      for (int c = 0; c < 3; ++c) {
        result[c] = static_cast<int32_t>(static_cast<float>(p[c]) * (bgr[c] * a + 256.0f - a)) >> 8;
        if (result[c] > 256) excess += result[c] - 256;
      }
      for (int c = 0; c < 3; ++c)
        p[c] = static_cast<uint8_t>(std::min(result[c] + (excess != 0 ? excess / 3 : 0), 255));
      p[3] = 255;
      return;
    }
    float result[4];
    for (int c = 0; c < 3; ++c) result[c] = static_cast<float>(p[c]) * bgr[c];
    result[3] = static_cast<float>(p[3]) * colour[3];
    const float sum = result[0] + result[1] + result[2];
    if ((colour[0] > 1.0f || colour[1] > 1.0f || colour[2] > 1.0f) && sum > 255.0f)
      for (int c = 0; c < 3; ++c) result[c] += (sum - 255.0f) / 3.0f;
    for (int c = 0; c < 4; ++c) p[c] = static_cast<uint8_t>(std::min(result[c], 255.0f));
  };
  const float tints[][4] = {{0.5f, 0.25f, 0.75f, 0.5f}, {0.75f, 0.5f, 1.0f, 1.0f},
                            {0.9f, 0.7f, 0.6f, 1.0f},   {0.0f, 0.999f, 0.333f, 0.0f},
                            {1.02f, 1.0f, 1.0f, 1.0f},  {0.3f, 2.0f, 1.5f, 0.9f},
                            {1.0f, 1.0f, 1.0f, 1.0f}};
  constexpr uint32_t kPitch = 256 * 4 + 8;
  for (const auto& tint : tints)
    for (int mode : {0, 1}) {
      Bytes rows(kPitch * 256, 0xEE), expected;
      for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) {
          uint8_t* p = &rows[y * kPitch + x * 4];
          p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(255 - x);
          p[2] = static_cast<uint8_t>(x * 7), p[3] = static_cast<uint8_t>(y);
        }
      expected = rows;
      for (uint32_t y = 0; y < 256; ++y)
        for (uint32_t x = 0; x < 256; ++x) rule(&expected[y * kPitch + x * 4], tint, mode);
      // From other rows of another pitch, and in place.
      Bytes copied(256 * 256 * 4 + 4, 0xDD);
      ModulateColorRows(copied.data(), 256 * 4, rows.data(), kPitch, 256, 256, tint, mode);
      for (uint32_t y = 0; y < 256; ++y)
        ASSERT_TRUE(std::equal(copied.begin() + y * 1024, copied.begin() + (y + 1) * 1024,
                               expected.begin() + y * kPitch))
            << tint[0] << " mode " << mode << " row " << y;
      EXPECT_EQ(copied.back(), 0xDD);
      ModulateColorRows(rows.data(), kPitch, rows.data(), kPitch, 256, 256, tint, mode);
      ASSERT_EQ(rows, expected) << tint[0] << " mode " << mode;
    }
}

TEST(BlockCompress, RowCopiers) {
  const Bytes source{1, 2, 3, 4, 5, 6, 7, 8};
  Bytes out24(6);
  CopyRows32To24(out24.data(), 6, source.data(), 8, 2, 1);
  EXPECT_EQ(out24, (Bytes{1, 2, 3, 5, 6, 7}));
  Bytes out32(8, 0xEE);
  EXPECT_EQ(CopyRows24To32(out32.data(), 8, out24.data(), 6, 2, 1), 6u);
  EXPECT_EQ(out32, (Bytes{1, 2, 3, 0xEE, 5, 6, 7, 0xEE}));
  Bytes copy(8);
  EXPECT_EQ(CopyRows32Counted(copy.data(), 8, source.data(), 8, 2, 1), 8u);
  EXPECT_EQ(copy, source);
  // Rows longer than the copier's step, with a tail, between other pitches:
  // each row whole, nothing past it.
  for (uint32_t width : {16u, 37u, 300u}) {
    SCOPED_TRACE(width);
    const uint32_t from = width * 4 + 12, to = width * 4 + 20;
    Bytes rows(from * 3);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 31 + 7);
    Bytes out(to * 3, 0xEE);
    CopyRows32(out.data(), to, rows.data(), from, width, 3);
    for (uint32_t y = 0; y < 3; ++y) {
      EXPECT_TRUE(std::equal(out.begin() + y * to, out.begin() + y * to + width * 4,
                             rows.begin() + y * from));
      EXPECT_TRUE(std::all_of(out.begin() + y * to + width * 4, out.begin() + (y + 1) * to,
                              [](uint8_t b) { return b == 0xEE; }));
    }
  }
}

}  // namespace
}  // namespace orvix::test
