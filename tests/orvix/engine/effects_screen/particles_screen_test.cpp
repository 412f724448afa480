// Particle emitters drawn by the view under Xvfb on the OpenGL device: a
// seeded emitter's camera-facing squares appear at their particles'
// places in their colour and size, under a camera that looks from the
// side as well as head-on, and a planar emitter's squares lie flat in the
// window where their x and y say; a fire ring shows its band; a ribbon
// covers its line at its width; a background image fills its scaled
// rectangle behind a particle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effect_screen_fixture.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nbgimage.h"
#include "orvix/engine/effects/nfirering.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/ntape.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "support/material_script_bindings.h"

namespace orvix::test {
namespace {

using orvix::engine::Nparticlesys;
using orvix::kernel::AttribVec3;
using orvix::kernel::AttribVec4;

// Half the window in world units: 8 pixels a unit.
constexpr float kHalfWindow = 4.0f;
constexpr float kPixelsPerUnit = kScreenSide / (2.0f * kHalfWindow);

AttribVec3 V3(float x, float y, float z) {
  AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

AttribVec4 V4(float r, float g, float b) {
  AttribVec4 v;
  v.v[0] = r, v.v[1] = g, v.v[2] = b, v.v[3] = 1.0f;
  return v;
}

// Draws the background quad in the current colour (white): no texture, no
// light, no depth.
constexpr const char* kBackgroundShader =
    "!!Q5CS\n"
    "Shader \"bg_screen\" {\n"
    " StreamStatic = (POSITION, UV0)\n"
    " Pass \"P\" {\n"
    "  StreamMask = (POSITION)\n"
    "  States { lighting = FALSE nofog = TRUE ztest = FALSE cull = NONE alphablend = FALSE }\n"
    "  Stages { { colorop = (REPLACE, DIFFUSE, NONE, NONE, 1)\n"
    "             alphaop = (REPLACE, DIFFUSE, NONE, NONE, 1) } }\n"
    " }\n"
    "}\n";

class ParticlesScreen : public EffectScreenTest {
 protected:
  void SetUp() override { startEffectScreen(11); }
  void TearDown() override { stopEffectScreen(); }
  // Four still particles of half-size 0.25 drawn at random within the
  // square of half-side `range` about the origin in the z = 0 plane, in one
  // colour.
  orvix::utils::AutoRef<Nparticlesys> emitter(const AttribVec4& colour, bool planar, float range) {
    orvix::utils::AutoRef<Nparticlesys> node(q5Kernel_CreateObject("Nparticlesys"));
    node->setCullDistance(-1.0f);
    node->setUpdateEnabled(true);
    node->setCountMax(4);
    node->setLife(100.0f);
    node->setEmitRangeMin(V3(-range, -range, 0.0f));
    node->setEmitRangeMax(V3(range, range, 0.0f));
    node->setEmitSpeedMin(0.0f);
    node->setEmitSpeedMax(0.0f);
    node->setEmitSizeMin(0.25f);
    node->setEmitSizeMax(0.25f);
    node->setEmitColorMin(colour);
    node->setEmitColorMax(colour);
    node->setEmitRate(400.0f);
    node->setPlanar(planar);
    node->setSkin2(kVertexColourLine);
    node->setAABBWidth(V3(100.0f, 100.0f, 100.0f));
    root_->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get()));
    return node;
  }
  // The pixel of a point in the camera's XY plane.
  static int pixel(float coordinate) {
    return static_cast<int>(std::floor((coordinate + kHalfWindow) * kPixelsPerUnit));
  }
};

TEST_F(ParticlesScreen, FacingSquaresShowAtTheirParticlesInTheirColourAndSize) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);
  auto node = emitter(V4(1.0f, 0.0f, 0.0f), false, 2.5f);
  view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
  ASSERT_EQ(node->particles().size(), 4u);

  // Head-on from +z, then from +x (the particles' z = 0 plane seen edge-on
  // would hide flat squares; facing ones turn to the camera).
  struct Case {
    const char* what;
    orvix::math::Vector3f eye;
    bool fromSide;
  };
  for (const Case c :
       {Case{"head-on", {0, 0, 10}, false}, Case{"from the side", {10, 0, 0}, true}}) {
    camera.setLookAt(c.eye, {0, 0, 0}, {0, 1, 0});
    view_.frames.clear();
    view_.renderScene(nullptr, nullptr, true);
    ASSERT_EQ(view_.frames.size(), 1u) << c.what;
    const std::vector<uint8_t>& pixels = view_.frames.back();
    for (const Nparticlesys::Particle& p : node->particles()) {
      // Seen from +x the screen's right is −z: the particle's z is 0, so
      // every particle sits on the vertical centre line at its height.
      const float across = c.fromSide ? -p.position[2] : p.position[0];
      const int x = pixel(across), y = pixel(p.position[1]);
      const std::string at =
          std::string(c.what) + " " + std::to_string(x) + ", " + std::to_string(y);
      EXPECT_TRUE(screenClose(screenPixel(pixels, x, y), {255, 0, 0})) << at;
      // The square is 0.5 wide: 4 pixels; 3 pixels beyond its edge is clear
      // unless another particle lies there.
      bool neighbour = false;
      for (const Nparticlesys::Particle& q : node->particles())
        neighbour |= &q != &p && std::fabs(q.position[1] - p.position[1]) < 1.0f &&
                     (c.fromSide || std::fabs(q.position[0] - p.position[0]) < 1.0f);
      if (!neighbour)
        EXPECT_TRUE(screenClose(screenPixel(pixels, x, y + 5), {0, 0, 0})) << at << " above";
    }
  }
}

TEST_F(ParticlesScreen, PlanarSquaresLieInTheCameraPlaneAtTheirXAndY) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  // Planar squares are queued with the identity as their projection: their
  // x and y are the window's −1 to 1 whatever the camera's projection.
  auto node = emitter(V4(0.0f, 1.0f, 0.0f), true, 0.7f);
  view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
  ASSERT_EQ(node->particles().size(), 4u);
  view_.renderScene(nullptr, nullptr, true);
  ASSERT_FALSE(view_.frames.empty());
  const std::vector<uint8_t>& pixels = view_.frames.back();
  int shown = 0;
  const auto windowPixel = [](float c) {
    return static_cast<int>(std::floor((c + 1.0f) * 0.5f * kScreenSide));
  };
  for (const Nparticlesys::Particle& p : node->particles())
    shown +=
        screenClose(screenPixel(pixels, windowPixel(p.position[0]), windowPixel(p.position[1])),
                    {0, 255, 0})
            ? 1
            : 0;
  EXPECT_EQ(shown, 4);
  EXPECT_TRUE(screenClose(screenPixel(pixels, 1, 1), {0, 0, 0}));
}

TEST_F(ParticlesScreen, AFireRingShowsItsBandSeenFromTheSide) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  orvix::utils::AutoRef<orvix::engine::Nfirering> ring(q5Kernel_CreateObject("Nfirering"));
  ASSERT_TRUE(ring);
  ring->setCullDistance(-1.0f);
  ring->setUpdateEnabled(true);
  ring->setIsEffect(256);  // past the density gate whatever the node's byte
  ring->setColor(V4(1.0f, 0.0f, 0.0f));
  ring->setRadiusTop(1.5f);
  ring->setRadiusBottom(1.5f);
  ring->setHeight(2.0f);
  ring->setSkin2(kVertexColourLine);
  ring->setAABBWidth(V3(100.0f, 100.0f, 100.0f));
  root_->append(orvix::utils::AutoRef<orvix::engine::Node>(ring.get()));
  view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
  view_.renderScene(nullptr, nullptr, true);
  ASSERT_FALSE(view_.frames.empty());
  const std::vector<uint8_t>& pixels = view_.frames.back();
  // Seen from the side the band is the rectangle x −1.5 to 1.5, y 0 to 2.
  const ScreenRgb red{255, 0, 0}, black{0, 0, 0};
  for (float x : {-1.3f, 0.0f, 1.3f})
    for (float y : {0.2f, 1.0f, 1.8f})
      EXPECT_TRUE(screenClose(screenPixel(pixels, pixel(x), pixel(y)), red)) << x << ", " << y;
  for (const auto& [x, y] : {std::pair{-1.8f, 1.0f}, {1.8f, 1.0f}, {0.0f, 2.3f}, {0.0f, -0.3f}})
    EXPECT_TRUE(screenClose(screenPixel(pixels, pixel(x), pixel(y)), black)) << x << ", " << y;
}

TEST_F(ParticlesScreen, ARibbonCoversItsLineAtItsWidth) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  orvix::utils::AutoRef<orvix::engine::Ntape> tape(q5Kernel_CreateObject("Ntape"));
  ASSERT_TRUE(tape);
  tape->setCullDistance(-1.0f);
  tape->setUpdateEnabled(true);
  tape->setColor(V4(0.0f, 0.0f, 1.0f));
  // A diagonal on screen: a segment level with a screen axis would take the
  // start direction (0, 1) and so lie flat along its own line.
  tape->setDestPoint(V3(3.0f, 3.0f, 0.0f));
  tape->setTapeWidth(0.5f);
  tape->setSkin2(kVertexColourLine);
  root_->append(orvix::utils::AutoRef<orvix::engine::Node>(tape.get()));
  view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
  view_.renderScene(nullptr, nullptr, true);
  ASSERT_FALSE(view_.frames.empty());
  const std::vector<uint8_t>& pixels = view_.frames.back();
  // The line from (0, 0) to (3, 3), half a unit to either side of it.
  const ScreenRgb blue{0, 0, 255}, black{0, 0, 0};
  const float across[2] = {-0.70710678f, 0.70710678f};
  for (float t : {0.4f, 1.5f, 2.6f}) {
    for (float side : {-0.35f, 0.0f, 0.35f})
      EXPECT_TRUE(screenClose(
          screenPixel(pixels, pixel(t + side * across[0]), pixel(t + side * across[1])), blue))
          << t << " " << side;
    for (float side : {-0.75f, 0.75f})
      EXPECT_TRUE(screenClose(
          screenPixel(pixels, pixel(t + side * across[0]), pixel(t + side * across[1])), black))
          << t << " " << side;
  }
  EXPECT_TRUE(screenClose(screenPixel(pixels, pixel(3.6f), pixel(3.6f)), black))
      << "beyond its end";
}

TEST_F(ParticlesScreen, ABackgroundImageFillsItsScaledRectangle) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalfWindow, kHalfWindow, -kHalfWindow, kHalfWindow, 0.1f, 100.0f);
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  orvix::engine::Skin::Ref skin(q5Kernel_CreateObject("Skin", "/bgscreen/sky.skin"));
  ASSERT_TRUE(skin);
  orvix::glrender::IShader* shader = view_.getDevice()->LoadShader(kBackgroundShader, nullptr);
  ASSERT_NE(shader, nullptr);
  skin->setShaderName("bg_screen");
  skin->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  orvix::utils::AutoRef<orvix::engine::NBGImage> image(q5Kernel_CreateObject("NBGImage"));
  ASSERT_TRUE(image);
  image->setCullDistance(-1.0f);
  AttribVec4 rect;
  rect.v[0] = 100, rect.v[1] = 50, rect.v[2] = 200, rect.v[3] = 100;
  image->setRect(rect);
  image->setSkin("/bgscreen/sky.skin");
  root_->append(orvix::utils::AutoRef<orvix::engine::Node>(image.get()));
  // A red particle over part of it, at (−2, 2.6).
  auto node = emitter(V4(1.0f, 0.0f, 0.0f), false, 0.0f);
  node->setEmitRangeMin(V3(-2.0f, 2.6f, 0.0f));
  node->setEmitRangeMax(V3(-2.0f, 2.6f, 0.0f));
  view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
  view_.renderScene(nullptr, nullptr, true);
  ASSERT_FALSE(view_.frames.empty());
  const std::vector<uint8_t>& pixels = view_.frames.back();
  // (100, 50) to (300, 150) of 800 x 600 is x 8 to 24 and, from the top, y
  // 5.33 to 16 of the 64-pixel window: rows 48 to 58 from the bottom.
  const ScreenRgb white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0};
  for (const auto& [x, y] : {std::pair{8, 48}, {23, 48}, {8, 58}, {23, 58}, {12, 52}})
    EXPECT_TRUE(screenClose(screenPixel(pixels, x, y), white)) << x << ", " << y;
  for (const auto& [x, y] : {std::pair{7, 52}, {24, 52}, {12, 47}, {12, 59}})
    EXPECT_TRUE(screenClose(screenPixel(pixels, x, y), black)) << x << ", " << y;
  EXPECT_TRUE(screenClose(screenPixel(pixels, pixel(-2.0f), pixel(2.6f)), red))
      << "the scene is drawn over the background";
  skin->SetObjectName(nullptr);
}

}  // namespace
}  // namespace orvix::test
