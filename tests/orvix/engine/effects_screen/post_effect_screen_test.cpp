// The post effects on the OpenGL device under Xvfb with the sample's
// materials and programs (data/client-sample): a picture of known pixels is
// drawn over the window, the queue runs one effect over it, and the window
// is read back against colours this test computes.
#include "post_effect_screen_fixture.h"

namespace orvix::test {
namespace {

// The colour channels of the output that differ from what the effect
// makes of the picture's channel; the first five are reported.
template <class Effect>
int WrongChannels(const Picture& out, const Picture& picture, Effect effect) {
  int wrong = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      for (int c = 0; c < 3; ++c) {
        const size_t at = static_cast<size_t>((y * kSide + x) * 4 + c);
        if (out[at] != effect(picture[at]) && wrong++ < 5)
          ADD_FAILURE() << x << "," << y << " channel " << c << ": " << static_cast<int>(out[at])
                        << " for " << static_cast<int>(picture[at]);
      }
  return wrong;
}

// Texel for texel: a quad shifted by half a pixel would sample between
// the checkerboard's texels and mix neighbours.
TEST_F(PostEffectScreen, InvertedColoursAreExactlyTheComplementOfEveryPixel) {
  addLoaded("PostEffectInvertColor");
  const Picture picture = checkerboard();
  drawPicture(picture);
  ASSERT_EQ(readBack(), picture) << "the picture is drawn texel for texel";
  queue->render(device);
  EXPECT_EQ(WrongChannels(readBack(), picture, [](uint8_t in) { return 255 - in; }), 0);
}

TEST_F(PostEffectScreen, GreyIsTheLuminanceOfEveryPixel) {
  addLoaded("PostEffectGray");
  const Picture picture = checkerboard();
  drawPicture(picture);
  queue->render(device);
  const Picture out = readBack();
  int wrong = 0;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* p = at(picture, x, y);
      const double luminance = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      for (int c = 0; c < 3; ++c)
        if (std::abs(at(out, x, y)[c] - luminance) > 1.0 && wrong++ < 5)
          ADD_FAILURE() << x << "," << y << ": " << static_cast<int>(at(out, x, y)[c]) << " for "
                        << luminance;
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PostEffectScreen, BloomHalosAWhiteSquareAndLeavesFarPixelsBlack) {
  addLoaded("PostEffectBloom");
  Picture picture = filled(0);
  for (int y = 112; y < 144; ++y)
    for (int x = 112; x < 144; ++x) std::fill_n(&picture[(y * kSide + x) * 4], 3, 255);
  drawPicture(picture);
  queue->render(device);
  const Picture out = readBack();
  EXPECT_EQ(brightness(out, 128, 128), 3 * 255) << "the square stays white";
  for (const auto& [x, y] :
       {std::pair{109, 128}, std::pair{146, 128}, std::pair{128, 109}, std::pair{128, 146}})
    EXPECT_GT(brightness(out, x, y), 30) << "halo at " << x << "," << y;
  for (const auto& [x, y] :
       {std::pair{20, 20}, std::pair{128, 60}, std::pair{230, 128}, std::pair{200, 220}})
    EXPECT_EQ(brightness(out, x, y), 0) << "black at " << x << "," << y;
}

// Only what the exposure lifts above white glows: bands of the colours
// the sample's scenes show (a figure's red, the fog's blue, a ground's
// green) and a grey just below the threshold come out as they went in.
TEST_F(PostEffectScreen, BloomLeavesEveryColourBelowItsThresholdAsItIs) {
  addLoaded("PostEffectBloom");
  const uint8_t bands[][3] = {
      {0xC8, 0x3C, 0x3C}, {0x8C, 0xA6, 0xCC}, {0x50, 0x8C, 0x3C}, {212, 212, 212}};
  const int bandWidth = kSide / 4;
  Picture picture = filled(0);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      std::copy_n(bands[x / bandWidth], 3, &picture[(y * kSide + x) * 4]);
  drawPicture(picture);
  queue->render(device);
  EXPECT_EQ(WrongChannels(readBack(), picture, [](uint8_t in) { return in; }), 0);
}

// The whole frame is sky (the depth buffer holds the far plane); the sun
// stands up and right of the centre.
TEST_F(PostEffectScreen, VolumetricLightBrightensTheSkyTowardsTheSun) {
  orvix::engine::LightRecord* sun = collector.addLight(true, 0.0f);
  const float toSun[3] = {0.5f, 0.5f, -1.0f};  // screen (0.75, 0.25)
  const float length = std::sqrt(1.5f);
  for (int i = 0; i < 3; ++i) sun->direction[i] = -toSun[i] / length;
  addLoaded("PostEffectVolumnLight");
  drawPicture(filled(60));
  device->Clear(false, true, false);
  queue->render(device);
  const Picture out = readBack();
  // Halfway from the centre to the sun, and the mirror of it.
  const int near = brightness(out, 160, 96);
  const int far = brightness(out, 96, 160);
  EXPECT_GT(near, far + 30) << near << " against " << far;
  EXPECT_GE(far, 3 * 60 - 3) << "nothing darker than the frame";
}

}  // namespace
}  // namespace orvix::test
