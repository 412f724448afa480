// The depth effects on the OpenGL device and on the Direct3D 9 device over
// the layer under Xvfb with the sample's materials: the picture is drawn
// with known depths, the queue reads the
// depth buffer in the middle of the frame as the collector does and runs the
// effect, and the window is read back against values this test computes.
#include "post_effect_screen_fixture.h"

namespace orvix::test {
namespace {

// Black and white, every pixel the opposite of its four neighbours.
Picture blackAndWhite() {
  Picture picture(kSide * kSide * 4, 255);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (((x + y) & 1) == 0) std::fill_n(&picture[(y * kSide + x) * 4], 3, 0);
  return picture;
}

// Left half near (depth 0.1), right half far (0.95). With the default focus
// (0.04, 0.08, 0.5) the near half is the frame itself and the far half the
// blur, which averages the checkerboard towards its mean grey.
void DepthOfFieldBlursFarPixelsAndKeepsNearOnesSharp(PostEffectScreen& t) {
  t.addLoaded("PostEffectDoF");
  t.prepareDepth();
  const Picture picture = blackAndWhite();
  t.drawPicture(picture);
  t.drawPictureDepth({0, 0, kSide / 2, kSide}, PostEffectScreen::quadDepth(0.1f));
  t.drawPictureDepth({kSide / 2, 0, kSide / 2, kSide}, PostEffectScreen::quadDepth(0.95f));
  t.queue->readDepth(PostEffectScreen::device);
  t.queue->render(PostEffectScreen::device);
  const Picture out = t.readBack();
  const auto at = PostEffectScreen::at;
  int sharp = 0, blurred = 0;
  for (int y = 8; y < kSide - 8; ++y) {
    for (int x = 8; x < kSide / 2 - 8; ++x)
      if (std::abs(at(out, x, y)[0] - at(picture, x, y)[0]) > 1 && sharp++ < 5)
        ADD_FAILURE() << "near " << x << "," << y << ": " << static_cast<int>(at(out, x, y)[0])
                      << " for " << static_cast<int>(at(picture, x, y)[0]);
    for (int x = kSide / 2 + 8; x < kSide - 8; ++x)
      if (std::abs(at(out, x, y)[0] - 127.5) > 40.0 && blurred++ < 5)
        ADD_FAILURE() << "far " << x << "," << y << ": " << static_cast<int>(at(out, x, y)[0]);
  }
  EXPECT_EQ(sharp, 0);
  EXPECT_EQ(blurred, 0);
}

// A groove (depth 0.6) in a wall (depth 0.3): a pixel is darkened by 0.15
// for each of its neighbours two pixels left, right, up and down that lies
// nearer, so only the groove's two outer columns on each side darken.
void AmbientOcclusionDarkensTheEdgesOfAGroove(PostEffectScreen& t) {
  t.addLoaded("PostEffectSSAO");
  t.prepareDepth();
  constexpr int kGroove[2] = {100, 140};
  const auto deep = [&](int x) { return x >= kGroove[0] && x < kGroove[1]; };
  const Picture picture = PostEffectScreen::filled(200);
  t.drawPicture(picture);
  t.drawPictureDepth({0, 0, kSide, kSide}, PostEffectScreen::quadDepth(0.3f));
  t.drawPictureDepth({kGroove[0], 0, kGroove[1] - kGroove[0], kSide},
                     PostEffectScreen::quadDepth(0.6f));
  t.queue->readDepth(PostEffectScreen::device);
  t.queue->render(PostEffectScreen::device);
  const Picture out = t.readBack();
  const auto at = PostEffectScreen::at;
  int wrong = 0;
  for (int y = 8; y < kSide - 8; ++y)
    for (int x = 8; x < kSide - 8; ++x) {
      const int nearer = deep(x) ? int(!deep(x - 2)) + int(!deep(x + 2)) : 0;
      const double expected = 200.0 * (1.0 - 0.15 * nearer);
      if (std::abs(at(out, x, y)[0] - expected) > 2.0 && wrong++ < 5)
        ADD_FAILURE() << x << "," << y << ": " << static_cast<int>(at(out, x, y)[0]) << " for "
                      << expected;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_LT(at(out, kGroove[0], 128)[0], 175) << "the groove's edge is darker";
}

TEST_F(PostEffectScreen, DepthOfFieldBlursFarPixelsAndKeepsNearOnesSharp) {
  DepthOfFieldBlursFarPixelsAndKeepsNearOnesSharp(*this);
}
TEST_F(PostEffectScreen, AmbientOcclusionDarkensTheEdgesOfAGroove) {
  AmbientOcclusionDarkensTheEdgesOfAGroove(*this);
}

// On the Direct3D 9 device the queue's quads still sample half a texel
// off (there even the picture's plain copy mixes neighbouring texels), so
// the frame comes out blurred and the groove's edges darken a pixel wider.
// What is checked is that the copied depth reaches the effect: every row
// darkens at both edges of the groove, and pixels four or more away from
// an edge keep the frame.
TEST_F(PostEffectScreenOnDirect3D9, AmbientOcclusionDarkensTheEdgesOfAGrooveFromTheCopiedDepth) {
  addLoaded("PostEffectSSAO");
  prepareDepth();
  constexpr int kGroove[2] = {100, 140};
  drawPicture(filled(200));
  drawPictureDepth({0, 0, kSide, kSide}, quadDepth(0.3f));
  drawPictureDepth({kGroove[0], 0, kGroove[1] - kGroove[0], kSide}, quadDepth(0.6f));
  queue->readDepth(device);
  queue->render(device);
  const Picture out = readBack();
  int wrong = 0;
  for (int y = 8; y < kSide - 8; ++y) {
    for (const int edge : kGroove) {
      int darkest = 255;
      for (int x = edge - 3; x <= edge + 3; ++x) darkest = std::min<int>(darkest, at(out, x, y)[0]);
      if (darkest > 185 && wrong++ < 5) ADD_FAILURE() << "no darkening at " << edge << "," << y;
    }
    for (int x = 8; x < kSide - 8; ++x) {
      const bool far = std::abs(x - kGroove[0]) >= 4 && std::abs(x - kGroove[1]) >= 4;
      if (far && std::abs(at(out, x, y)[0] - 200) > 2 && wrong++ < 5)
        ADD_FAILURE() << x << "," << y << ": " << static_cast<int>(at(out, x, y)[0]);
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace orvix::test
