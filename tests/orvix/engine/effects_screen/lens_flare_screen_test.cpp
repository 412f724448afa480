// The lens flare drawn by the view under Xvfb, with a sun stand-in that
// lights the pass from one direction. On the Direct3D 9 layer, with a clear
// sky its elements show on the line from the light through the screen
// centre, each as bright as its alpha times the visibility the occlusion
// query measured; an opaque square over the light fades them to nothing
// within the query's latency. The OpenGL device has no occlusion queries,
// so there the flare never shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nlensflare.h"
#include "orvix/engine/group.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/res_loader.h"
#include "support/colour_quads.h"

namespace orvix::test {
namespace {

using orvix::engine::Nlensflare;
using orvix::kernel::AttribVec3;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// With a 90 degree square perspective the direction (-0.5, -0.5, 1) puts
// the light at clip (0.5, 0.5): pixel 48 of 64 on both axes.
const float kSunDirection[3] = {-0.5f, -0.5f, 1.0f};

// The first light of every pass: a directional light.
class SunStandIn : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 1.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    orvix::engine::LightRecord* sun = collector->addLight(true, 0.0f);
    sun->type = orvix::glrender::LIGHT_DIRECTIONAL;
    std::copy_n(kSunDirection, 3, sun->direction);
  }
};

// An opaque square at z = -5 that writes depth over the light's place
// (clip 0.3 to 0.7 on both axes). Its vertex colour 0xFFFF0000 is red as
// Direct3D 9 reads a colour (A8R8G8B8).
class SkyBlocker : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    box().center[2] = -5.0f;
    for (float& extent : box().extent) extent = 4.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (quad_ == nullptr) make();
    collector->queueSkin2Batch(quad_.get(), getWorldMatrix(), *collector->getTransform(),
                               skin_.get(), this, 1, 2, 10.0f, 701, 0, orvix::engine::TextureRef());
  }

 private:
  void make() {
    const Vector3f corners[4] = {
        {1.5f, 1.5f, -5}, {3.5f, 1.5f, -5}, {3.5f, 3.5f, -5}, {1.5f, 3.5f, -5}};
    quad_ = ColourQuad(corners, 0xFFFF0000u);
    orvix::engine::Pass2* pass = UnlitSkin2Pass(701, skin_);
    // Depth is written only while the depth test is on.
    pass->_bEnableZTest = true;
    pass->_bEnableZWrite = true;
    pass->_nStreamMask =
        orvix::engine::RenderDatas::kPositionFlag | orvix::engine::RenderDatas::kColorFlag;
    pass->getStage(0)->_OpColor = {1, 2, 0, 0, 1};  // the vertex colour
    pass->getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
    skin_->loadToDevice(nullptr);
  }

  std::unique_ptr<orvix::engine::RenderDatas> quad_;
  orvix::engine::Skin2::Ref skin_;
};

AttribVec3 FlareParam(float x, float y, float z) {
  AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return v;
}

class LensFlareScreen : public ::testing::Test {
 protected:
  explicit LensFlareScreen(bool direct3D9) : direct3D9_(direct3D9) {}
  void SetUp() override {
    wasDirect3D9_ = orvix::glrender::useDirect3D9;
    orvix::glrender::useDirect3D9 = direct3D9_ ? 1 : 0;
    orvix::engine::registerEffectClasses();
    startScreenEngine();
    registerScreenNode<SunStandIn>("SunStandIn");
    registerScreenNode<SkyBlocker>("SkyBlocker");
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    // The frame clock starts again at 1: so does the occlusion frames' last
    // tick, which a test with a later clock would have left above it, and
    // no frame would run its queries.
    wasFrameTick_ = orvix::glrender::g_FrameTick;
    wasOcclusionTick_ = orvix::engine::g_OcclusionLastTick;
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::g_OcclusionLastTick = 0;
    root_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    ASSERT_TRUE(openScreenView(view_, root_.get()));
    orvix::engine::Camera& camera = view_.getMainCamera();
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.5707964f, 1.0f, 0.1f, 100.0f);
    const std::vector<uint8_t> white(2 * 2 * 4, 255);
    texture_ = view_.getDevice()->CreateTexture(
        "flare.tga", white.data(), 2, 2, 0, 0,
        orvix::glrender::TEXTURE_2D | orvix::glrender::TEXTURE_NOMIPMAP);
    ASSERT_TRUE(texture_);

    sun_ = orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("SunStandIn"));
    sun_->setCullDistance(-1.0f);
    root_->append(sun_);
    // On the light, at the centre and at the light's mirror image.
    flare_ = orvix::utils::AutoRef<Nlensflare>(q5Kernel_CreateObject("Nlensflare"));
    flare_->setParam({FlareParam(0.0f, 1.0f, 0.25f), FlareParam(0.5f, 0.5f, 0.25f),
                      FlareParam(1.0f, 0.25f, 0.25f)});
    flare_->setTex({"Flare.TGA", "flare.tga", "flare.tga"});
    root_->append(orvix::utils::AutoRef<orvix::engine::Node>(flare_.get()));
  }
  void TearDown() override {
    view_.setRootNode(nullptr);
    flare_ = nullptr;
    sun_ = nullptr;
    root_ = nullptr;
    texture_ = nullptr;
    view_.clear();
    orvix::engine::Node::clearUpdateLists();
    orvix::engine::releaseSharedRenderDatas();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    orvix::glrender::useDirect3D9 = wasDirect3D9_;
    orvix::glrender::g_FrameTick = wasFrameTick_;
    orvix::engine::g_OcclusionLastTick = wasOcclusionTick_;
  }

  // One frame; the visibility the frame's draws used, and its pixels.
  float frame() {
    const float used = flare_->visibility();
    view_.frames.clear();
    view_.updateScene(++orvix::glrender::g_FrameTick, 0.02f);
    view_.renderScene(nullptr, nullptr, true);
    EXPECT_EQ(view_.frames.size(), 1u);
    return used;
  }
  // The colour at (x, y) counted from the bottom left: the Direct3D 9
  // device reads its frame back top row first.
  ScreenRgb at(const std::vector<uint8_t>& frame, int x, int y) const {
    return screenPixel(frame, x, direct3D9_ ? kScreenSide - 1 - y : y);
  }
  // An element's brightness at visibility v: its alpha weighs the white
  // texture added over black.
  static int brightness(float alpha, float v) {
    return static_cast<int>(std::lround(255.0f * std::min(1.0f, alpha * v)));
  }
  void expectElements(float v, const char* when) {
    const std::vector<uint8_t>& pixels = view_.frames.back();
    struct Place {
      int x, y;
      float alpha;
    };
    const Place places[] = {{48, 48, 1.0f}, {32, 32, 0.5f}, {16, 16, 0.25f}};
    for (const Place& p : places) {
      const int b = brightness(p.alpha, v);
      EXPECT_TRUE(screenClose(at(pixels, p.x, p.y), {b, b, b}))
          << when << ": element at " << p.x << " should be " << b << ", is "
          << at(pixels, p.x, p.y)[0];
      // Squares of 8 pixels: 6 to the side is sky.
      EXPECT_TRUE(screenClose(at(pixels, p.x + 6, p.y), {0, 0, 0})) << when;
    }
    EXPECT_TRUE(screenClose(at(pixels, 48, 16), {0, 0, 0})) << when << ": off the line";
  }

  const bool direct3D9_;
  uint8_t wasDirect3D9_ = 0;
  bool wasAsync_ = true;
  uint32_t wasFrameTick_ = 0;
  uint32_t wasOcclusionTick_ = 0;
  ScreenFrameView view_;
  orvix::utils::AutoRef<orvix::engine::Group> root_;
  orvix::utils::AutoRef<orvix::engine::Node> sun_;
  orvix::utils::AutoRef<Nlensflare> flare_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
};

class LensFlareOnDirect3D9 : public LensFlareScreen {
 protected:
  LensFlareOnDirect3D9() : LensFlareScreen(true) {}
};

class LensFlareOnOpenGL : public LensFlareScreen {
 protected:
  LensFlareOnOpenGL() : LensFlareScreen(false) {}
};

TEST_F(LensFlareOnDirect3D9, ElementsShowOnTheLightsLineUnderAClearSkyAndFadeBehindABox) {
  // The first frames measure: nothing shows before a query has answered.
  float used = frame();
  EXPECT_EQ(used, 0.0f);
  expectElements(0.0f, "first frame");
  for (int i = 0; i < 3; ++i) used = frame();
  ASSERT_GT(used, 0.5f) << "the clear sky's test quad is seen";
  ASSERT_TRUE(flare_->visible());
  EXPECT_EQ(flare_->pixelPosition()[0], 48);
  EXPECT_EQ(flare_->pixelPosition()[1], 48);
  expectElements(used, "clear sky");

  orvix::utils::AutoRef<orvix::engine::Node> blocker(q5Kernel_CreateObject("SkyBlocker"));
  blocker->setCullDistance(-1.0f);
  root_->append(blocker);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(flare_->visibility(), 0.0f) << "the box hides the test quad";
  used = frame();
  EXPECT_EQ(used, 0.0f);
  const std::vector<uint8_t>& pixels = view_.frames.back();
  EXPECT_TRUE(screenClose(at(pixels, 16, 16), {0, 0, 0})) << "the mirror element is gone";
  EXPECT_TRUE(screenClose(at(pixels, 32, 32), {0, 0, 0})) << "the centre element is gone";
  const ScreenRgb box = at(pixels, 48, 48);
  EXPECT_TRUE(screenClose(box, {255, 0, 0}))
      << "the box alone: " << box[0] << ", " << box[1] << ", " << box[2];
}

TEST_F(LensFlareOnOpenGL, WithoutOcclusionQueriesTheFlareNeverShows) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame(), 0.0f) << "frame " << i;
    expectElements(0.0f, "no queries");
  }
}

}  // namespace
}  // namespace orvix::test
