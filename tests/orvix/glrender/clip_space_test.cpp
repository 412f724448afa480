// Pixel positions to clip space, with and without the half-pixel origin.
#include "orvix/glrender/clip_space.h"

#include <gtest/gtest.h>

#include "orvix/glrender/render_config.h"

namespace og = orvix::glrender;

namespace {

class PixelToClip : public ::testing::Test {
 protected:
  // The render configuration is shared, so an origin left switched on would shift results in later
  // tests.
  void TearDown() override { og::GetRenderConfig()->topLeftPixelOrigin = 0; }
};

TEST_F(PixelToClip, CornersAndCentreOfTheTarget) {
  struct Case {
    bool topLeftOrigin;
    int x, y;
    float clipX, clipY;
  };
  // Clip x is 2x / 800 - 1 and clip y is 1 - 2y / 600, unclamped, so y = 900 gives -2. The
  // top-left origin first takes half a pixel off: 2 x -0.5 / 800 - 1 = -1.00125.
  for (const Case& c :
       {Case{false, 0, 0, -1.0f, 1.0f}, Case{false, 800, 600, 1.0f, -1.0f},
        Case{false, 400, 300, 0.0f, 0.0f}, Case{false, -400, 900, -2.0f, -2.0f},
        Case{true, 0, 0, -1.00125f, 1.0016667f}, Case{true, 400, 300, -0.00125f, 1.0f / 600}}) {
    og::GetRenderConfig()->topLeftPixelOrigin = c.topLeftOrigin ? 1 : 0;
    float out[2] = {9.0f, 9.0f};
    ASSERT_TRUE(og::PixelToClip(c.x, c.y, 800, 600, out));
    EXPECT_FLOAT_EQ(out[0], c.clipX) << c.x << "," << c.y << " origin " << c.topLeftOrigin;
    EXPECT_FLOAT_EQ(out[1], c.clipY) << c.x << "," << c.y << " origin " << c.topLeftOrigin;
  }
}

TEST_F(PixelToClip, EmptyTargetsAreRefusedWithoutWriting) {
  // The 9s are marks no refused call may overwrite, whether the width is zero or the height
  // negative.
  float out[2] = {9.0f, 9.0f};
  EXPECT_FALSE(og::PixelToClip(0, 0, 0, 600, out));
  EXPECT_FALSE(og::PixelToClip(0, 0, 800, -1, out));
  EXPECT_FALSE(og::PixelToClip(0, 0, 800, 600, nullptr));
  EXPECT_EQ(out[0], 9.0f);
  EXPECT_EQ(out[1], 9.0f);
}

}  // namespace
