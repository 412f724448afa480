// The soul orb: the quads' arrays for a fill, the 0.01 step, the fill held
// inside the widget, the rotation corrected for the viewport's aspect, the
// scale thresholds, the node colour, and both quads handed on in bucket 3.
#include <gtest/gtest.h>

#include "soul_orb_fixture.h"

namespace client::hud::test {
namespace {

// One row of the fill table: what the bar is given and the fraction the orb must then report, as
// 88 of 100 gives 0.88.
struct FillCase {
  int32_t position, maximum;
  float fill;
};

// The vertices run top left, bottom left, top right, bottom right, the order a strip of two
// triangles needs. The fill grows upward, so only the top edge moves while the bottom edge stays
// on the widget's.
TEST_F(SoulOrbTest, QuadsFollowTheFillFromTheBottomWithTheBandAbove) {
  for (const FillCase& c : {FillCase{88, 100, 0.88f}, FillCase{50, 100, 0.5f},
                            FillCase{0, 100, 0.0f}, FillCase{100, 100, 1.0f}}) {
    SCOPED_TRACE(c.position);
    setBar(c.position, c.maximum);
    frame();
    // Every expected value below derives from this fill, so a mismatch ends the test here.
    ASSERT_FLOAT_EQ(orb_->fill(), c.fill);
    // At fill 0.88 the top is 0.12 * 80 + 40 = 49.6 and the band starts at 0.10 * 80 + 40 = 48, a
    // strip 1.6 pixels high.
    const float top = (1.0f - c.fill) * kHeight + kTop;
    const float band = (0.98f - c.fill) * kHeight + kTop;
    orvix::engine::RenderDatas& orb = orb_->orbQuad();
    orvix::engine::RenderDatas& surface = orb_->surfaceQuad();
    ASSERT_EQ(orb._positions.size(), 4u);
    ASSERT_EQ(surface._positions.size(), 4u);
    EXPECT_EQ(orb._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP);
    EXPECT_EQ(orb._primitiveCount, 2u);
    EXPECT_EQ(surface._primitiveCount, 2u);
    // pixelY and pixelX go through the last world matrix, so they hold only after frame(); the
    // tolerance absorbs rounding on the way to pixels.
    EXPECT_NEAR(pixelY(orb, 0), top, 0.01f);
    EXPECT_NEAR(pixelY(orb, 1), kTop + kHeight, 0.01f);
    EXPECT_NEAR(pixelY(orb, 2), top, 0.01f);
    EXPECT_NEAR(pixelY(orb, 3), kTop + kHeight, 0.01f);
    EXPECT_NEAR(pixelY(surface, 0), band, 0.01f);
    EXPECT_NEAR(pixelY(surface, 1), top, 0.01f);
    EXPECT_NEAR(pixelX(orb, 0), kLeft, 0.01f);
    EXPECT_NEAR(pixelX(orb, 2), kLeft + kWidth, 0.01f);
    EXPECT_NEAR(pixelX(surface, 3), kLeft + kWidth, 0.01f);
    // Texture rows: the lower part of the orb's texture; the surface's own
    // texture whole and the matching band of the orb's.
    EXPECT_NEAR(orb._texCoords2[0][0].y, 1.0f - c.fill, 1e-6f);
    EXPECT_FLOAT_EQ(orb._texCoords2[0][1].y, 1.0f);
    EXPECT_FLOAT_EQ(orb._texCoords2[0][2].x, 1.0f);
    EXPECT_FLOAT_EQ(surface._texCoords2[0][0].y, 0.0f);
    EXPECT_FLOAT_EQ(surface._texCoords2[0][3].y, 1.0f);
    // The second coordinate set continues the orb's texture upward from its top row, so both quads
    // meet at row 1 - fill. At fill 1 the band's first row is -0.02, outside the texture.
    EXPECT_NEAR(surface._texCoords2[1][0].y, 0.98f - c.fill, 1e-6f);
    EXPECT_NEAR(surface._texCoords2[1][1].y, 1.0f - c.fill, 1e-6f);
  }
}

TEST_F(SoulOrbTest, AtEightyEightOfAHundredTheRowsAndTheBandAreAsDrawn) {
  setBar(88, 100);
  frame();
  orvix::engine::RenderDatas& orb = orb_->orbQuad();
  EXPECT_NEAR(orb._texCoords2[0][0].y, 0.12f, 1e-6f);
  EXPECT_NEAR(pixelY(orb, 0) - kTop, 0.12f * kHeight, 0.01f);
  EXPECT_NEAR(pixelY(orb_->surfaceQuad(), 0) - kTop, 0.10f * kHeight, 0.01f);
  EXPECT_NEAR(pixelY(orb_->surfaceQuad(), 1) - kTop, 0.12f * kHeight, 0.01f);
  // The left edge lies exactly at -kx without the pixel-origin shift.
  EXPECT_FLOAT_EQ(orb._positions[0].x, -orb_->placement()[3]);
  EXPECT_FLOAT_EQ(orb_->surfaceQuad()._positions[1].x, -orb_->placement()[3]);
}

TEST_F(SoulOrbTest, ChangesBelowOneHundredthRebuildNothing) {
  setBar(880, 1000);
  frame();
  // The first frame built the arrays; clearing the flags by hand means that one set later comes
  // from a later frame.
  markUploaded();
  setBar(885, 1000);
  frame();
  EXPECT_FALSE(anyRebuilt());
  // fill() is the value last drawn, not the bar's current 0.885.
  EXPECT_FLOAT_EQ(orb_->fill(), 0.88f);
  // The step is measured from the drawn 0.88: 0.89 is 0.01 away from it, though only 0.005 from
  // the position before.
  setBar(890, 1000);
  frame();
  EXPECT_TRUE(orb_->orbQuad()._positionDirty);
  EXPECT_TRUE(orb_->orbQuad()._texCoordDirty[0]);
  EXPECT_TRUE(orb_->surfaceQuad()._texCoordDirty[1]);
  EXPECT_FLOAT_EQ(orb_->fill(), 0.89f);
  EXPECT_NEAR(orb_->orbQuad()._texCoords2[0][0].y, 0.11f, 1e-6f);
  // An unchanged pass rebuilds nothing either.
  markUploaded();
  frame();
  EXPECT_FALSE(anyRebuilt());
}

// A position past the maximum, or below 0, would put the quads outside the
// widget: the fill is held to 0..1.
TEST_F(SoulOrbTest, TheFillStaysInsideTheWidget) {
  setBar(150, 100);
  frame();
  EXPECT_FLOAT_EQ(orb_->fill(), 1.0f);
  EXPECT_NEAR(pixelY(orb_->orbQuad(), 0), kTop, 0.01f);
  // The band lies above the fill, so at full it reaches 0.02 * 80 = 1.6 pixels over the widget's
  // top; only the fill itself is held inside.
  EXPECT_NEAR(pixelY(orb_->surfaceQuad(), 0), kTop - 0.02f * kHeight, 0.01f);
  setBar(-20, 100);
  frame();
  EXPECT_FLOAT_EQ(orb_->fill(), 0.0f);
  EXPECT_NEAR(pixelY(orb_->orbQuad(), 0), kTop + kHeight, 0.01f);
}

TEST_F(SoulOrbTest, AZeroMaximumOrAnotherWidgetShowsTheOrbFull) {
  // Drawing 0.1 first ensures that the 1.0 below comes from the zero maximum and not from a
  // starting value.
  setBar(10, 100);
  frame();
  setBar(10, 0);
  frame();
  EXPECT_FLOAT_EQ(orb_->fill(), 1.0f);
  // From here on setBar cannot be used: bar() gives null for a widget that is no progress bar.
  restart(320, 240, "GUI_label");
  frame();
  EXPECT_FLOAT_EQ(orb_->fill(), 1.0f);
  EXPECT_EQ(collector_->of(orb_.get()).size(), 2u);
}

TEST_F(SoulOrbTest, RotationIsCorrectedForTheViewportsAspect) {
  restart(1600, 900);
  // An angle this small counts as none, leaving the matrix unrotated.
  widget_->setAngle(0.0005f);
  frame();
  const float* m = orb_->lastWorld().data();
  EXPECT_FLOAT_EQ(m[1], 0.0f);
  EXPECT_FLOAT_EQ(m[4], 0.0f);
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  widget_->setAngle(0.5f);
  frame();
  // Read again after the frame, so that nothing depends on lastWorld() keeping its storage.
  m = orb_->lastWorld().data();
  EXPECT_NEAR(m[0], std::cos(0.5f), 1e-6f);
  // Clip units differ in pixel size across and down, so each sine term carries the aspect: -0.4794
  // * 0.5625 = -0.2697 here and 0.4794 * 1.7778 = 0.8523 below. Without these factors the orb
  // would shear as it turns.
  EXPECT_NEAR(m[1], -std::sin(0.5f) * 900.0f / 1600.0f, 1e-6f);
  EXPECT_NEAR(m[4], std::sin(0.5f) * 1600.0f / 900.0f, 1e-6f);
  EXPECT_NEAR(m[5], std::cos(0.5f), 1e-6f);
  EXPECT_FLOAT_EQ(m[3], orb_->placement()[0]);
  EXPECT_FLOAT_EQ(m[7], orb_->placement()[1]);
}

TEST_F(SoulOrbTest, ScalesNearOneAreIgnoredOthersApplied) {
  for (const float scale : {1.0005f, 0.995f, 0.98f, 1.01f}) {
    SCOPED_TRACE(scale);
    widget_->setScale(scale);
    frame();
    const float* m = orb_->lastWorld().data();
    // The ignored range is uneven: 0.995 is dropped as near enough to 1, while 1.01 is already
    // applied.
    const bool applied = scale > 1.001f || scale < 0.99f;
    EXPECT_FLOAT_EQ(m[0], applied ? scale : 1.0f);
    EXPECT_FLOAT_EQ(m[5], applied ? scale : 1.0f);
    EXPECT_FLOAT_EQ(m[10], 1.0f);
  }
}

TEST_F(SoulOrbTest, BothQuadsGoToBucketThreeWithTheirOwnMaterials) {
  setBar(88, 100);
  frame();
  const auto batches = collector_->of(orb_.get());
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0]->renderClass, GUIVSoulOrb::kBucket);
  EXPECT_EQ(batches[1]->renderClass, GUIVSoulOrb::kBucket);
  // The addresses are compared: the batches must point at the orb's own quads, with the orb before
  // its surface.
  EXPECT_EQ(batches[0]->data, &orb_->orbQuad());
  EXPECT_EQ(batches[1]->data, &orb_->surfaceQuad());
  ASSERT_NE(orb_->orbMaterial(), nullptr);
  ASSERT_NE(orb_->surfaceMaterial(), nullptr);
  EXPECT_NE(orb_->orbMaterial(), orb_->surfaceMaterial());
  EXPECT_EQ(batches[0]->skin2, orb_->orbMaterial());
  EXPECT_EQ(batches[1]->skin2, orb_->surfaceMaterial());
  // The materials are made once.
  orvix::engine::Skin2* first = orb_->orbMaterial();
  // A repeated call must keep the existing material, which the pointer comparison shows.
  orb_->createSkin();
  frame();
  EXPECT_EQ(orb_->orbMaterial(), first);
}

TEST_F(SoulOrbTest, TheWidgetColourBecomesTheNodeColour) {
  const int32_t white[4] = {255, 255, 255, 255};
  widget_->setWidgetColor(white, 6);
  frame();
  const orvix::engine::Color4& colour = orb_->getNodeColor();
  // Each channel is multiplied by 0.0039, not divided by 255, so full white gives 255 * 0.0039 =
  // 0.9945 and never quite 1.
  EXPECT_NEAR(colour.x, 0.9945f, 1e-4f);
  EXPECT_NEAR(colour.w, 0.9945f, 1e-4f);
  const int32_t orbColour[4] = {184, 0, 178, 217};
  widget_->setWidgetColor(orbColour, 6);
  frame();
  EXPECT_NEAR(orb_->getNodeColor().x, 184 * 0.0039f, 1e-5f);
  EXPECT_NEAR(orb_->getNodeColor().y, 0.0f, 1e-6f);
  // Alpha is scaled like the colour channels: 217 * 0.0039 = 0.8463.
  EXPECT_NEAR(orb_->getNodeColor().w, 217 * 0.0039f, 1e-5f);
}

}  // namespace
}  // namespace client::hud::test
