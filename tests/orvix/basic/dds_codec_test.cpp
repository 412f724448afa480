#include <gtest/gtest.h>

#include <cmath>

#include "codec_fixture.h"
#include "orvix/basic/dds_codec.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

uint32_t PixelAt(const BaseImage& image, int x, int y) {
  const uint8_t* p = image.getData() + (y * image.getWidth() + x) * 4;
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

Bytes ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices) {
  Bytes b;
  PutLE16(b, c0);
  PutLE16(b, c1);
  PutLE32(b, indices);
  return b;
}

// The codec's palette rules written out again: endpoints shifted up with
// zero low bits, thirds rounded by +1 and truncated, halves truncated.
uint32_t ReferenceColour(uint16_t c0, uint16_t c1, uint32_t index, bool threeAllowed) {
  auto ch = [](uint16_t c, int k) {
    return k == 0 ? (c >> 8) & 0xF8 : k == 1 ? (c >> 3) & 0xFC : (c << 3) & 0xF8;
  };
  uint32_t out = 0xFF000000;
  for (int k = 0; k < 3; ++k) {
    const double e0 = ch(c0, k), e1 = ch(c1, k);
    double v = index == 0 ? e0 : index == 1 ? e1 : 0;
    if (index >= 2) {
      if (c0 > c1 || !threeAllowed)
        v = std::trunc(index == 2 ? (2 * e0 + e1 + 1) / 3 : (e0 + 2 * e1 + 1) / 3);
      else if (index == 2)
        v = std::trunc((e0 + e1) * 0.5);
      else
        return 0;
    }
    out |= static_cast<uint32_t>(v) << (16 - 8 * k);
  }
  return out;
}

using DdsCodec = ImageCodecs;

TEST_F(DdsCodec, Dxt1BlocksFollowThePaletteRules) {
  // The two documented blocks, then random ones of both orders.
  EXPECT_EQ(
      PixelAt(*Decode(WriteDds(4, 4, kDdsDXT1, ColourBlock(0xFFFF, 0xFFFF, 0xFFFFFFFF)), IMAGE_DDS),
              0, 0),
      0x00000000u);
  EXPECT_EQ(
      PixelAt(*Decode(WriteDds(4, 4, kDdsDXT1, ColourBlock(0xF800, 0x001F, 0xAAAAAAAA)), IMAGE_DDS),
              3, 3),
      0xFFA50053u);
  const Bytes noise = Pattern(8 * 40, 3);
  for (int n = 0; n < 40; ++n) {
    const uint8_t* b = &noise[n * 8];
    const uint16_t c0 = static_cast<uint16_t>(b[0] | b[1] << 8),
                   c1 = static_cast<uint16_t>(b[2] | b[3] << 8);
    const uint32_t indices = b[4] | b[5] << 8 | b[6] << 16 | static_cast<uint32_t>(b[7]) << 24;
    auto image = Decode(WriteDds(4, 4, kDdsDXT1, Bytes(b, b + 8)), IMAGE_DDS);
    for (int i = 0; i < 16; ++i)
      ASSERT_EQ(PixelAt(*image, i % 4, i / 4),
                ReferenceColour(c0, c1, (indices >> (2 * i)) & 3, true))
          << n << " " << i;
  }
}

TEST_F(DdsCodec, Dxt3AndDxt5AlphaAndFourColourBlocks) {
  // DXT3: alpha rows of 4 bits shifted up; colour always four-colour.
  Bytes dxt3;
  PutLE16(dxt3, 0x3210);
  PutLE16(dxt3, 0x7654);
  PutLE16(dxt3, 0xBA98);
  PutLE16(dxt3, 0xFEDC);
  const Bytes colour = ColourBlock(0x001F, 0xF800, 0xAAAAAAAA);  // c0 < c1, index 2
  dxt3.insert(dxt3.end(), colour.begin(), colour.end());
  auto image = Decode(WriteDds(4, 4, kDdsDXT3, dxt3), IMAGE_DDS);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(PixelAt(*image, i % 4, i / 4),
              (ReferenceColour(0x001F, 0xF800, 2, false) & 0xFFFFFF) | uint32_t(i << 4) << 24);
  // DXT5: both alpha rules, pixel i takes index i % 8.
  struct Case {
    uint8_t a0, a1;
    uint32_t expected[8];
  };
  const Case cases[] = {
      {200,
       10,
       {200, 10, (6 * 200 + 10 + 3) / 7, (5 * 200 + 20 + 3) / 7, (4 * 200 + 30 + 3) / 7,
        (3 * 200 + 40 + 3) / 7, (2 * 200 + 50 + 3) / 7, (200 + 60 + 3) / 7}},
      {10,
       200,
       {10, 200, (40 + 200 + 2) / 5, (30 + 400 + 2) / 5, (20 + 600 + 2) / 5, (10 + 800 + 2) / 5, 0,
        255}},
  };
  for (const Case& c : cases) {
    Bytes dxt5{c.a0, c.a1};
    uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) bits |= uint64_t(i % 8) << (3 * i);
    for (int i = 0; i < 6; ++i) dxt5.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    auto decoded = Decode(WriteDds(4, 4, kDdsDXT5, dxt5), IMAGE_DDS);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(PixelAt(*decoded, i % 4, i / 4) >> 24, c.expected[i % 8]) << int(c.a0) << " " << i;
  }
}

// A level of distinct blocks: block k has its own endpoints, pixel (c, r)
// takes colour index (c + r + k) & 3; DXT3 alpha is (i + k) & 0xF shifted
// up, DXT5 alternates between its two endpoints alpha0 > alpha1.
struct BlockLevel {
  enum Alpha { kOpaque, kRows, kEndpoints };
  const DdsPixelFormat& format;
  uint32_t blockBytes;
  Alpha alpha;

  static uint16_t Colour0(uint32_t k) { return static_cast<uint16_t>(0xFFFF - k * 0x1111); }
  static uint16_t Colour1(uint32_t k) { return static_cast<uint16_t>(0x0800 + k * 0x0841); }
  static uint32_t ColourIndex(uint32_t k, uint32_t i) { return (i % 4 + i / 4 + k) & 3; }

  Bytes Block(uint32_t k) const {
    Bytes b;
    if (alpha == kRows) {
      for (uint32_t r = 0; r < 4; ++r) {
        uint32_t row = 0;
        for (uint32_t c = 0; c < 4; ++c) row |= ((4 * r + c + k) & 0xF) << (4 * c);
        PutLE16(b, row);
      }
    } else if (alpha == kEndpoints) {
      b = {static_cast<uint8_t>(250 - k), static_cast<uint8_t>(5 + k)};
      uint64_t bits = 0;
      for (int i = 0; i < 16; ++i) bits |= uint64_t(i % 2) << (3 * i);
      for (int i = 0; i < 6; ++i) b.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }
    uint32_t indices = 0;
    for (uint32_t i = 0; i < 16; ++i) indices |= ColourIndex(k, i) << (2 * i);
    const Bytes colour = ColourBlock(Colour0(k), Colour1(k), indices);
    b.insert(b.end(), colour.begin(), colour.end());
    return b;
  }

  uint32_t Expected(uint32_t k, uint32_t i) const {
    const uint32_t rgb =
        ReferenceColour(Colour0(k), Colour1(k), ColourIndex(k, i), alpha == kOpaque);
    if (alpha == kOpaque) return rgb;
    const uint32_t a = alpha == kRows ? ((i + k) & 0xF) << 4 : i % 2 ? 5 + k : 250 - k;
    return (rgb & 0xFFFFFF) | a << 24;
  }
};

TEST_F(DdsCodec, EdgeBlocksOfSidesNotMultipleOfFourAreDecodedAndCropped) {
  const BlockLevel kinds[] = {{kDdsDXT1, 8, BlockLevel::kOpaque},
                              {kDdsDXT3, 16, BlockLevel::kRows},
                              {kDdsDXT5, 16, BlockLevel::kEndpoints}};
  const struct { uint32_t width, height; } sizes[] = {{6, 6}, {5, 3}, {1, 1}, {9, 5}};
  for (const BlockLevel& kind : kinds)
    for (const auto& size : sizes) {
      const uint32_t across = (size.width + 3) / 4, down = (size.height + 3) / 4;
      Bytes level;
      for (uint32_t k = 0; k < across * down; ++k) {
        const Bytes block = kind.Block(k);
        level.insert(level.end(), block.begin(), block.end());
      }
      SCOPED_TRACE(std::string(kind.format.fourCC) + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
      auto image = Decode(WriteDds(size.width, size.height, kind.format, level), IMAGE_DDS);
      ASSERT_EQ(image->getWidth(), static_cast<int>(size.width));
      ASSERT_EQ(image->getHeight(), static_cast<int>(size.height));
      for (uint32_t y = 0; y < size.height; ++y)
        for (uint32_t x = 0; x < size.width; ++x)
          ASSERT_EQ(PixelAt(*image, x, y),
                    kind.Expected((y / 4) * across + x / 4, (y % 4) * 4 + x % 4))
              << x << "," << y;
      // One block short of the rounded-up grid is a short level.
      level.resize(level.size() - kind.blockBytes);
      EXPECT_EQ(Decode(WriteDds(size.width, size.height, kind.format, level), IMAGE_DDS)->getData(),
                nullptr);
    }
}

TEST_F(DdsCodec, UncompressedKindsAndOnlyTheFirstLevel) {
  const Bytes argb{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(Pixels(*Decode(WriteDds(2, 1, kDdsARGB8, argb), IMAGE_DDS)), argb);
  EXPECT_EQ(Pixels(*Decode(WriteDds(1, 1, kDdsRGB8, {1, 2, 3}), IMAGE_DDS)), (Bytes{1, 2, 3, 255}));
  // R5G6B5 0xFFFF: channels shifted up with zero low bits.
  EXPECT_EQ(Pixels(*Decode(WriteDds(1, 1, kDdsR5G6B5, {0xFF, 0xFF}), IMAGE_DDS)),
            (Bytes{0xF8, 0xFC, 0xF8, 255}));
  // A1R5G5B5 is converted the same way, its top bit giving alpha.
  EXPECT_EQ(Pixels(*Decode(WriteDds(1, 1, kDdsA1RGB5, {0x1F, 0x80}), IMAGE_DDS)),
            (Bytes{0xF8, 0, 0, 255}));
  EXPECT_EQ(Pixels(*Decode(WriteDds(1, 1, kDdsA1RGB5, {0x00, 0x7C}), IMAGE_DDS)),
            (Bytes{0, 0, 0xF8, 0}));
  // A 4x4 DXT1 with mipmaps: only the first 8-byte block is read.
  Bytes levels = ColourBlock(0xF800, 0xF800, 0);
  const Bytes second = ColourBlock(0x001F, 0x001F, 0);
  levels.insert(levels.end(), second.begin(), second.end());
  auto image = Decode(WriteDds(4, 4, kDdsDXT1, levels, 0x21007, 2), IMAGE_DDS);
  EXPECT_EQ(PixelAt(*image, 3, 3), 0xFFF80000u);
  // Smaller than a block: the image shows the block's corner.
  auto tiny = Decode(WriteDds(2, 2, kDdsDXT1, ColourBlock(0x001F, 0x001F, 0)), IMAGE_DDS);
  ASSERT_EQ(tiny->getWidth(), 2);
  EXPECT_EQ(PixelAt(*tiny, 1, 1), 0xFF0000F8u);
}

TEST_F(DdsCodec, RefusesShortAndUnknownFiles) {
  const Bytes block = ColourBlock(1, 2, 3);
  Bytes shortHeader = WriteDds(4, 4, kDdsDXT1, block);
  shortHeader.resize(100);
  Bytes shortLevel = WriteDds(8, 4, kDdsDXT1, block);  // needs two blocks
  Bytes hugeHeader = WriteDds(1u << 20, 1u << 20, kDdsARGB8, block);
  Bytes hugeButClaimed = WriteDds(4096, 4096, kDdsARGB8, block);
  const Bytes cases[] = {shortHeader,
                         shortLevel,
                         hugeHeader,
                         hugeButClaimed,
                         WriteDds(4, 4, kDdsDXT1, block, 0x7),
                         WriteDds(1, 1, kDdsPalette, {0}),
                         WriteDds(4, 4, {0x4, "DXT2", 0, 0, 0, 0, 0}, Bytes(16))};
  for (const Bytes& file : cases) {
    auto image = Decode(file, IMAGE_DDS);
    EXPECT_EQ(image->getData(), nullptr);
  }
  EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image, type = 6.\n"));
}

TEST_F(DdsCodec, EncodesBgraRgbAndGreyAndReadsThemBack) {
  auto encode = [](const Bytes& pixels, uint32_t w, uint32_t h, uint32_t format) {
    IDDSCodec codec;
    Bytes in = pixels;
    orvix::kernel::IRWopsMem source(in.data(), static_cast<uint32_t>(in.size()));
    ImageCodecInfo info{IMAGE_DDS, w, h, format, static_cast<uint32_t>(in.size()), nullptr};
    Bytes file(128 + w * h * 4, 0);
    orvix::kernel::IRWopsMem out(file.data(), static_cast<uint32_t>(file.size()));
    EXPECT_TRUE(codec.BeginEncode(&source, &info));
    EXPECT_TRUE(codec.Encode(&out, &info));
    codec.EndEncode(&info);
    file.resize(static_cast<size_t>(out.Tell()));
    return file;
  };
  const Bytes bgra = Pattern(4 * 4 * 4, 5);
  EXPECT_EQ(Pixels(*Decode(encode(bgra, 4, 4, PF_BGRA8), IMAGE_DDS)), bgra);
  const Bytes rgb = Pattern(3 * 2 * 2, 6);
  const Bytes back = Pixels(*Decode(encode(rgb, 2, 2, PF_RGB8), IMAGE_DDS));
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back[4 * i + 2], rgb[3 * i]);  // red
    EXPECT_EQ(back[4 * i], rgb[3 * i + 2]);  // blue
    EXPECT_EQ(back[4 * i + 3], 255);
  }
  // Grey as DXT1: a constant block and a ramp come back within the error of
  // four grey levels between min and max.
  Bytes grey(8 * 4);
  for (int i = 0; i < 32; ++i) grey[i] = static_cast<uint8_t>(i % 8 < 4 ? 0 : 100 + (i % 4) * 40);
  const Bytes file = encode(grey, 8, 4, PF_L8);
  ASSERT_EQ(file.size(), 128u + 8 * 4 / 2);
  EXPECT_EQ(file[128], 1);  // an all-zero block: colour0 1, colour1 0
  EXPECT_EQ(file[130], 0);
  auto image = Decode(file, IMAGE_DDS);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) {
      const int g = grey[y * 8 + x];
      const int decoded = (PixelAt(*image, x, y) >> 8) & 0xFF;  // green
      EXPECT_NEAR(decoded, g, 30) << x << "," << y;
    }
  // Other formats are not written.
  IDDSCodec codec;
  Bytes none(16);
  orvix::kernel::IRWopsMem source(none.data(), 16);
  ImageCodecInfo info{IMAGE_DDS, 2, 2, PF_RGBA8, 16, nullptr};
  EXPECT_FALSE(codec.BeginEncode(&source, &info));
}

}  // namespace
}  // namespace orvix::test
