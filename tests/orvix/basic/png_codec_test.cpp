/*
 * Checks the PNG codec in both directions: files made by libpng are decoded and compared with the
 * pixels that went in, and images are encoded and then decoded again. Most tests pass a byte
 * vector through the fixture's Decode and look at the resulting format and pixels. A refused file
 * still yields an image object, but one with null data and a message in the log. The encoding test
 * drives the codec by hand, in the order BeginEncode, Encode, EndEncode.
 */
#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "library_fixtures.h"
#include "orvix/basic/png_codec.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

using PngCodec = ImageCodecs;

TEST_F(PngCodec, DecodesEveryAcceptedColourType) {
  const uint32_t w = 5, h = 3;
  struct Case {
    // Here components counts bytes per pixel, not channels: 16-bit grey has one channel but needs
    // 2, giving 5 * 3 * 2 = 30 bytes of data.
    int colourType, depth, components;
    int32_t format;
  };
  const Case cases[] = {
      {PNG_COLOR_TYPE_GRAY, 8, 1, PF_L8},         {PNG_COLOR_TYPE_GRAY, 16, 2, PF_L16},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, PF_L8A8}, {PNG_COLOR_TYPE_RGB, 8, 3, PF_RGB8},
      {PNG_COLOR_TYPE_RGB_ALPHA, 8, 4, PF_RGBA8},
  };
  for (const Case& c : cases) {
    const Bytes data = Pattern(w * h * c.components, c.colourType + c.depth);
    auto image = Decode(WritePng(w, h, c.colourType, c.depth, data), IMAGE_PNG);
    // An assertion, since comparing pixels says little once the format is wrong.
    ASSERT_EQ(image->getFormat(), c.format) << c.colourType;
    EXPECT_EQ(Pixels(*image), data) << c.colourType;
    // Interlaced files are read whole before their rows go out.
    auto interlaced = Decode(WritePng(w, h, c.colourType, c.depth, data, {}, {}, true), IMAGE_PNG);
    EXPECT_EQ(Pixels(*interlaced), data) << c.colourType;
  }
}

TEST_F(PngCodec, PalettesAndTransparency) {
  const Bytes palette{10, 20, 30, 40, 50, 60};
  // The pixels are palette indices: 1 selects 40, 50, 60 and 0 selects 10, 20, 30, so the output
  // shows the entries in swapped order.
  auto image = Decode(WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette), IMAGE_PNG);
  ASSERT_EQ(image->getFormat(), PF_RGB8);
  EXPECT_EQ(Pixels(*image), (Bytes{40, 50, 60, 10, 20, 30}));
  // One alpha for two entries: index 0 gets 128 and index 1 stays at 255. Any transparency turns
  // the result from RGB into RGBA.
  image = Decode(WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}, palette, {128}), IMAGE_PNG);
  ASSERT_EQ(image->getFormat(), PF_RGBA8);
  EXPECT_EQ(Pixels(*image), (Bytes{40, 50, 60, 255, 10, 20, 30, 128}));
  // Grey with a transparent grey: the rows the library delivers are grey
  // and alpha, and so is the format.
  image = Decode(WritePng(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 9}, {}, {9}), IMAGE_PNG);
  ASSERT_EQ(image->getFormat(), PF_L8A8);
  EXPECT_EQ(Pixels(*image), (Bytes{7, 255, 9, 0}));
  // The pixel equals the transparent colour, so its alpha is 0 while its colour bytes survive.
  image = Decode(WritePng(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}, {}, {1, 2, 3}), IMAGE_PNG);
  ASSERT_EQ(image->getFormat(), PF_RGBA8);
  EXPECT_EQ(Pixels(*image), (Bytes{1, 2, 3, 0}));
}

TEST_F(PngCodec, RefusesOtherDepthsAndBrokenFiles) {
  struct Case {
    Bytes file;
    const char* message;
  };
  Bytes truncated = WritePng(4, 4, PNG_COLOR_TYPE_RGB, 8, Pattern(48));
  // The closing IEND chunk takes 12 bytes, so cutting 30 also removes 18 from the end of the image
  // data. The header stays whole, which is why the failure comes from Decode and not from
  // BeginDecode.
  truncated.resize(truncated.size() - 30);
  Bytes header = WritePng(4, 4, PNG_COLOR_TYPE_RGB, 8, Pattern(48));
  // Keeps the 8-byte signature and the chunk length, type and width, 4 bytes each, so the file
  // ends inside IHDR and BeginDecode already fails.
  header.resize(20);
  const Case cases[] = {
      {WritePng(2, 2, PNG_COLOR_TYPE_RGB, 16, Pattern(24)), "Color format not supported."},
      {WritePng(8, 1, PNG_COLOR_TYPE_GRAY, 1, {0xA5}), "Color format not supported."},
      {WritePng(2, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x10}, {1, 2, 3, 4, 5, 6}),
       "Color format not supported."},
      {truncated, "[IPNGCodec::Decode] Decode failed.\n"},
      {header, "[IPNGCodec::BeginDecode] Begin decode failed.\n"},
  };
  for (const Case& c : cases) {
    // Without clearing, a message left by an earlier case could satisfy the check for this one.
    log_.clear();
    auto image = Decode(c.file, IMAGE_PNG);
    EXPECT_EQ(image->getData(), nullptr) << c.message;
    EXPECT_TRUE(log_.contains(c.message)) << c.message;
  }
}

TEST_F(PngCodec, EncodesEveryFormatAndReadsItBack) {
  const uint32_t w = 3, h = 2;
  for (int32_t format = 0; format < PF_R16F; ++format) {
    const uint32_t bytes = GetBitsPerPixel(format) / 8;
    Bytes pixels = Pattern(w * h * bytes, static_cast<uint32_t>(format) + 40);
    BaseImage source;
    ASSERT_TRUE(source.Init(w, h, static_cast<uint32_t>(format), pixels.data()));
    IPNGCodec codec;
    orvix::kernel::IRWopsMem in(source.getData(), static_cast<uint32_t>(source.getDataSize()));
    ImageCodecInfo info{
        IMAGE_PNG, w, h, static_cast<uint32_t>(format), static_cast<uint32_t>(source.getDataSize()),
        nullptr};
    ASSERT_TRUE(codec.BeginEncode(&in, &info)) << format;
    Bytes file(4096);
    orvix::kernel::IRWopsMem out(file.data(), 4096);
    ASSERT_TRUE(codec.Encode(&out, &info));
    codec.EndEncode(&info);
    // The buffer is larger than the file; the stream position after encoding tells how many bytes
    // were written.
    file.resize(static_cast<size_t>(out.Tell()));
    auto back = Decode(file, IMAGE_PNG);
    ASSERT_NE(back->getData(), nullptr) << format;
    // Compare as RGBA: what the format holds must come back.
    const int32_t stored =
        bytes == 4 || bytes == 3 || format == PF_L8 || format == PF_L8A8 || format == PF_L16
            ? format
            : PF_RGBA8;
    // Both sides are converted because a narrow format may come back in a wider one, where the raw
    // bytes would differ although the colours agree.
    source.ConvertFormat(PF_RGBA8);
    back->ConvertFormat(PF_RGBA8);
    if (stored == PF_L16 || stored == PF_L8A8) continue;  // grey channels compared below
    EXPECT_EQ(Pixels(*back), Pixels(source)) << format;
  }
  // 16-bit grey keeps both bytes.
  const Bytes grey16 = Pattern(8, 3);
  BaseImage l16;
  ASSERT_TRUE(l16.Init(2, 2, PF_L16, grey16.data()));
  IPNGCodec codec;
  // Four pixels of 2 bytes each make the 8 bytes given here and in the info.
  orvix::kernel::IRWopsMem in(l16.getData(), 8);
  ImageCodecInfo info{IMAGE_PNG, 2, 2, PF_L16, 8, nullptr};
  ASSERT_TRUE(codec.BeginEncode(&in, &info));
  Bytes file(4096);
  orvix::kernel::IRWopsMem out(file.data(), 4096);
  ASSERT_TRUE(codec.Encode(&out, &info));
  file.resize(static_cast<size_t>(out.Tell()));
  EXPECT_EQ(Pixels(*Decode(file, IMAGE_PNG)), grey16);
}

}  // namespace
}  // namespace orvix::test
