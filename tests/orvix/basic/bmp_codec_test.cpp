#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "orvix/basic/bmp_codec.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

Bytes Bgr(const Bytes& rgb) {
  Bytes out(rgb.size());
  for (size_t i = 0; i < rgb.size(); i += 3) {
    out[i] = rgb[i + 2];
    out[i + 1] = rgb[i + 1];
    out[i + 2] = rgb[i];
  }
  return out;
}

using BmpCodec = ImageCodecs;

TEST_F(BmpCodec, DecodesEveryHeaderAndRowOrder) {
  const uint32_t width = 5, height = 3;
  const Bytes rgb = Pattern(width * height * 3);
  const BmpOptions cases[] = {{}, {false, true}, {true, false}};
  for (const BmpOptions& o : cases) {
    auto image = Decode(WriteBmp(rgb, width, height, o), IMAGE_BMP);
    ASSERT_EQ(image->getFormat(), PF_BGR8) << o.shortHeader << o.topDown;
    EXPECT_EQ(image->getWidth(), 5);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_EQ(Pixels(*image), Bgr(rgb)) << o.shortHeader << o.topDown;
  }
}

TEST_F(BmpCodec, RefusesWhatItCannotRead) {
  const Bytes rgb = Pattern(2 * 2 * 3);
  struct Case {
    Bytes file;
    const char* message;
  };
  Bytes notBmp = WriteBmp(rgb, 2, 2);
  notBmp[0] = 'X';
  Bytes short1 = WriteBmp(rgb, 2, 2);
  short1.resize(20);
  Bytes truncatedRows = WriteBmp(rgb, 2, 2);
  truncatedRows.resize(truncatedRows.size() - 1);
  Bytes intMin = WriteBmp(rgb, 2, 2);
  intMin[22] = intMin[23] = intMin[24] = 0;
  intMin[25] = 0x80;
  Bytes hugeWidth = WriteBmp(rgb, 2, 2);
  hugeWidth[18] = hugeWidth[19] = hugeWidth[20] = 0xFF;
  hugeWidth[21] = 0x7F;
  const Case cases[] = {
      {notBmp, "[IBmpCodec::BeginDecode] Not a bmp file.\n"},
      {short1, "[IBmpCodec::BeginDecode] Invalid bmp file.\n"},
      {WriteBmp(rgb, 2, 2, {false, false, 0, 32}),
       "[IBmpCodec::BeginDecode] Unsupported pixel format.\n"},
      {WriteBmp(rgb, 2, 2, {false, false, 4}),
       "[IBmpCodec::BeginCodec] Unsupported BMP file format.\n"},
      {truncatedRows, "[IBmpCodec::BeginDecode] Invalid bmp file.\n"},
      {intMin, "[IBmpCodec::BeginDecode] Invalid bmp file.\n"},
      {hugeWidth, "[IBmpCodec::BeginDecode] Invalid bmp file.\n"},
  };
  for (const Case& c : cases) {
    log_.clear();
    auto image = Decode(c.file, IMAGE_BMP);
    EXPECT_EQ(image->getData(), nullptr) << c.message;
    EXPECT_TRUE(log_.contains(c.message)) << c.message;
    EXPECT_TRUE(log_.contains("[q5Image::Init] Couldn't decode image, type = 2.\n"));
  }
}

TEST_F(BmpCodec, EncodesTopDownPaddedRowsAndReadsThemBack) {
  BaseImage source;
  const Bytes rgba = Pattern(1 * 3 * 4, 7);
  ASSERT_TRUE(source.Init(1, 3, PF_RGBA8, rgba.data()));
  IBmpCodec codec;
  orvix::kernel::IRWopsMem pixels(source.getData(), 12);
  ImageCodecInfo info{IMAGE_BMP, 1, 3, PF_RGBA8, 12, nullptr};
  ASSERT_TRUE(codec.BeginEncode(&pixels, &info));
  Bytes file(100, 0xEE);
  orvix::kernel::IRWopsMem out(file.data(), static_cast<uint32_t>(file.size()));
  ASSERT_TRUE(codec.Encode(&out, &info));
  codec.EndEncode(&info);
  file.resize(static_cast<size_t>(out.Tell()));
  ASSERT_EQ(file.size(), 4u * 3 + 54);  // stride 4 for width 1
  EXPECT_EQ(file[2], 4 * 3 + 54);
  EXPECT_EQ(file[57], 0);  // the padding byte
  auto back = Decode(file, IMAGE_BMP);
  ASSERT_EQ(back->getFormat(), PF_BGR8);
  source.ConvertFormat(PF_BGR8);
  EXPECT_EQ(Pixels(*back), Pixels(source));
}

TEST_F(BmpCodec, BusyAndIdleStatesAreChecked) {
  IBmpCodec codec;
  Bytes file = WriteBmp(Pattern(12), 2, 2);
  orvix::kernel::IRWopsMem source(file.data(), static_cast<uint32_t>(file.size()));
  ImageCodecInfo info;
  uint8_t sink[12];
  orvix::kernel::IRWopsMem out(sink, 12);
  EXPECT_FALSE(codec.Decode(&out, &info));
  EXPECT_TRUE(log_.contains("[IBmpCodec::Decode] BeginDecode() not successfully called.\n"));
  ASSERT_TRUE(codec.BeginDecode(&source, &info));
  EXPECT_FALSE(codec.BeginDecode(&source, &info));
  EXPECT_TRUE(
      log_.contains("[IBmpCodec::BeginDecode] Last decoding/encoding process not finished.\n"));
  EXPECT_TRUE(codec.Decode(&out, &info));
  codec.EndDecode(&info);
  EXPECT_TRUE(codec.CheckType(&source));
}

}  // namespace
}  // namespace orvix::test
