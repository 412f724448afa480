#include <gtest/gtest.h>

#include <cstdlib>

#include "codec_fixture.h"
#include "library_fixtures.h"
#include "orvix/basic/jpeg_codec.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

using JpegCodec = ImageCodecs;

// A smooth picture, so that a good quality keeps every value close.
Bytes Smooth(uint32_t w, uint32_t h, int components) {
  Bytes b(w * h * components);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      for (int c = 0; c < components; ++c)
        b[(y * w + x) * components + c] =
            static_cast<uint8_t>(40 + 4 * x + 3 * y + 30 * c);  // at most 205: no wrap
  return b;
}

int MaxDifference(const Bytes& a, const Bytes& b) {
  int worst = a.size() == b.size() ? 0 : 1000;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]));
  return worst;
}

TEST_F(JpegCodec, DecodesGreyRgbAndCmyk) {
  const uint32_t w = 16, h = 8;
  auto grey = Decode(WriteJpeg(w, h, 1, Smooth(w, h, 1)), IMAGE_JPEG);
  ASSERT_EQ(grey->getFormat(), PF_L8);
  EXPECT_LE(MaxDifference(Pixels(*grey), Smooth(w, h, 1)), 4);
  auto rgb = Decode(WriteJpeg(w, h, 3, Smooth(w, h, 3)), IMAGE_JPEG);
  ASSERT_EQ(rgb->getFormat(), PF_RGB8);
  EXPECT_LE(MaxDifference(Pixels(*rgb), Smooth(w, h, 3)), 8);
  // CMYK stored inverted, as Adobe's files (which carry its marker, as
  // libjpeg writes them) do: 55 of cyan and nothing else.
  Bytes cmyk(w * h * 4, 255);
  for (size_t i = 0; i < cmyk.size(); i += 4) cmyk[i] = 200;
  auto converted = Decode(WriteJpeg(w, h, 4, cmyk), IMAGE_JPEG);
  ASSERT_EQ(converted->getFormat(), PF_RGB8);
  EXPECT_NEAR(Pixels(*converted)[0], 200, 4);
  EXPECT_NEAR(Pixels(*converted)[1], 255, 4);
}

TEST_F(JpegCodec, LibraryErrorsAreCaughtPerCodec) {
  Bytes broken = WriteJpeg(16, 16, 3, Smooth(16, 16, 3));
  broken.resize(broken.size() / 2);
  auto image = Decode(broken, IMAGE_JPEG);
  // A short file still decodes (libjpeg fills the rest) or fails with a
  // logged line; either way nothing crashes and the codec can go on.
  Bytes junk{0xFF, 0xD8, 0xFF, 0x00, 0x01};
  auto none = Decode(junk, IMAGE_JPEG);
  EXPECT_EQ(none->getData(), nullptr);
  EXPECT_TRUE(log_.contains("[IJpegCodec] "));
  EXPECT_TRUE(log_.contains("[IJpegCodec::BeginDecode] failed to decode jpeg image.\n"));
  auto again = Decode(WriteJpeg(8, 8, 1, Smooth(8, 8, 1)), IMAGE_JPEG);
  EXPECT_EQ(again->getFormat(), PF_L8);
}

TEST_F(JpegCodec, EncodesWithinATolerance) {
  const uint32_t w = 16, h = 16;
  const Bytes rgb = Smooth(w, h, 3);
  BaseImage source;
  ASSERT_TRUE(source.Init(w, h, PF_BGRA8, nullptr));
  for (uint32_t i = 0; i < w * h; ++i) {
    source.getData()[4 * i] = rgb[3 * i + 2];
    source.getData()[4 * i + 1] = rgb[3 * i + 1];
    source.getData()[4 * i + 2] = rgb[3 * i];
  }
  IJpegCodec codec;
  orvix::kernel::IRWopsMem in(source.getData(), static_cast<uint32_t>(source.getDataSize()));
  ImageCodecInfo info{IMAGE_JPEG, w, h, PF_BGRA8, static_cast<uint32_t>(source.getDataSize()),
                      nullptr};
  ASSERT_TRUE(codec.BeginEncode(&in, &info));
  Bytes file(16384);
  orvix::kernel::IRWopsMem out(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_TRUE(codec.Encode(&out, &info));
  codec.EndEncode(&info);
  file.resize(static_cast<size_t>(out.Tell()));
  auto back = Decode(file, IMAGE_ANY);  // found by the probe
  ASSERT_EQ(back->getFormat(), PF_RGB8);
  EXPECT_LE(MaxDifference(Pixels(*back), rgb), 16);
}

}  // namespace
}  // namespace orvix::test
