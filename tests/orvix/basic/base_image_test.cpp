#include <gtest/gtest.h>

#include "codec_fixture.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/q5_image.h"

namespace orvix::test {
namespace {

using namespace orvix::basic;

TEST(BaseImage, InitCopiesOrZeroFillsAndRefusesBadArguments) {
  CaptureAppender log;
  BaseImage image;
  const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(image.Init(2, 1, PF_RGB8, pixels));
  EXPECT_EQ(image.GetRowBytes(), 6u);
  EXPECT_EQ(image.getData()[5], 6);
  EXPECT_FALSE(image.Init(0, 5, PF_RGBA8, nullptr));
  EXPECT_TRUE(log.contains("[BaseImage::Init] Bad arguments: 0, 5, 0.\n"));
  EXPECT_EQ(image.getWidth(), 2);  // unchanged
  EXPECT_FALSE(image.Init(1, 1, PF_NONE, nullptr));
  // Beyond the pixel limit nothing is allocated.
  EXPECT_FALSE(image.Init(1 << 14, 1 << 14, PF_RGBA8, nullptr));
  EXPECT_EQ(image.getFormat(), PF_RGB8);
  ASSERT_TRUE(image.Init(3, 2, PF_L8, nullptr));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.getData()[i], 0);
  image.setFlag(7);
  image.Clear();
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(image.getFormat(), PF_NONE);
  EXPECT_EQ(image.getFlag(), 0);
}

TEST(BaseImage, CastRefusesOtherPixelSizes) {
  CaptureAppender log;
  BaseImage image;
  ASSERT_TRUE(image.Init(2, 2, PF_RGBA8, nullptr));
  image.CastFormat(PF_BGRA8);
  EXPECT_EQ(image.getFormat(), PF_BGRA8);
  image.CastFormat(PF_RGB8);
  EXPECT_TRUE(log.contains("Warning: Cast format with different pixel size.\n"));
  EXPECT_EQ(image.getFormat(), PF_BGRA8);
  image.CastFormat(PF_NONE);
  EXPECT_EQ(image.getFormat(), PF_BGRA8);
}

TEST(BaseImage, ConvertFormatConvertsEveryPixel) {
  BaseImage image;
  const uint8_t rgb[6] = {10, 20, 40, 1, 2, 3};
  ASSERT_TRUE(image.Init(2, 1, PF_RGB8, rgb));
  image.ConvertFormat(PF_BGRA8);
  ASSERT_EQ(image.getFormat(), PF_BGRA8);
  const uint8_t expected[8] = {40, 20, 10, 255, 3, 2, 1, 255};
  EXPECT_EQ(0, std::memcmp(image.getData(), expected, 8));
  image.ConvertFormat(PF_L8);
  EXPECT_EQ(image.getData()[0], 10 | 20 | 40);
  EXPECT_EQ(image.GetRowBytes(), 2u);
}

TEST(BaseImage, FillRectClampsEdgesAndRefusesEmptyRectangles) {
  BaseImage image;
  ASSERT_TRUE(image.Init(4, 3, PF_BGRA8, nullptr));
  // right and bottom 0 reach the last column and row.
  EXPECT_TRUE(image.fillRect(0x80332211, 1, 1, 0, 0));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = image.getData() + (y * 4 + x) * 4;
      const bool inside = x >= 1 && y >= 1;
      EXPECT_EQ(p[0], inside ? 0x33 : 0) << x << "," << y;  // blue
      EXPECT_EQ(p[2], inside ? 0x11 : 0) << x << "," << y;  // red
      EXPECT_EQ(p[3], inside ? 0x80 : 0) << x << "," << y;
    }
  EXPECT_FALSE(image.fillRect(0xFFFFFFFF, 2, 0, 2, 2));
  EXPECT_EQ(image.getData()[(0 * 4 + 2) * 4], 0);
}

TEST(Image, FlipReversesRowsAndKeepsTheMiddleRow) {
  CaptureAppender log;
  q5Image image;
  image.Flip();
  EXPECT_TRUE(log.contains("[q5Image::Flip] Image contains no data.\n"));
  const uint8_t rows[3] = {1, 2, 3};
  ASSERT_TRUE(image.Init(1, 3, PF_L8, rows));
  image.Flip();
  EXPECT_EQ(image.getData()[0], 3);
  EXPECT_EQ(image.getData()[1], 2);
  EXPECT_EQ(image.getData()[2], 1);
}

TEST(ImageTypes, ExtensionsIgnoreCase) {
  EXPECT_EQ(GetImageTypeFromExtension("JPG"), IMAGE_JPEG);
  EXPECT_EQ(GetImageTypeFromExtension("jpe"), IMAGE_JPEG);
  EXPECT_EQ(GetImageTypeFromExtension("Tiff"), IMAGE_TIFF);
  EXPECT_EQ(GetImageTypeFromExtension("dds"), IMAGE_DDS);
  EXPECT_EQ(GetImageTypeFromExtension("tga"), IMAGE_ANY);
  EXPECT_EQ(GetImageTypeFromExtension(nullptr), IMAGE_ANY);
  EXPECT_EQ(GetImageTypeFromFileName("a.b/shot.BMP"), IMAGE_BMP);
  EXPECT_EQ(GetImageTypeFromFileName("picture"), IMAGE_ANY);
}

}  // namespace
}  // namespace orvix::test
