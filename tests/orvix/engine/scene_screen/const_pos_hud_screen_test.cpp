// Constant-position and 3D interface groups drawn by the view under Xvfb on
// the OpenGL device: a sky box below an "Nconstpos" looks the same from
// every place the camera moves to and turns with the camera's view, and a
// panel below an "Nhud3d" whose box lies behind the camera still draws in
// the main pass, but not in a pass with render flags.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/nconstpos.h"
#include "orvix/engine/nhud3d.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "screen_frames.h"
#include "support/colour_quads.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;
constexpr uint32_t kSkyShader = 611;
constexpr uint32_t kHudShader = 612;

orvix::engine::Skin2::Ref g_skyMaterial;

// Colours as the quads take them (0xAABBGGRR) and as the screen shows them.
struct SkyColour {
  uint32_t abgr;
  ScreenRgb rgb;
};
constexpr SkyColour kRed{0xFF0000FFu, {255, 0, 0}};
constexpr SkyColour kGreen{0xFF00FF00u, {0, 255, 0}};
constexpr SkyColour kBlue{0xFFFF0000u, {0, 0, 255}};
constexpr SkyColour kYellow{0xFF00FFFFu, {255, 255, 0}};
constexpr SkyColour kMagenta{0xFFFF00FFu, {255, 0, 255}};
constexpr ScreenRgb kBlack{0, 0, 0};

// A box of half-size 10 round its node: the far face (z = -10) in four
// quadrants meeting at its centre (red upper left, green upper right, blue
// lower left, yellow lower right) and a magenta face at x = +10. Queued
// under the collector's current transform, as a node below a transform
// group does.
class SkyBoxNode : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 10.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (faces_.empty()) make();
    for (const auto& face : faces_)
      collector->queueSkin2Batch(face.get(), collector->_world, *collector->getTransform(),
                                 g_skyMaterial.get(), this, 1, 2, 10.0f, kSkyShader, 0,
                                 orvix::engine::TextureRef());
  }

 private:
  void make() {
    const Vector3f upperLeft[4] = {{-10, 0, -10}, {0, 0, -10}, {0, 10, -10}, {-10, 10, -10}};
    const Vector3f upperRight[4] = {{0, 0, -10}, {10, 0, -10}, {10, 10, -10}, {0, 10, -10}};
    const Vector3f lowerLeft[4] = {{-10, -10, -10}, {0, -10, -10}, {0, 0, -10}, {-10, 0, -10}};
    const Vector3f lowerRight[4] = {{0, -10, -10}, {10, -10, -10}, {10, 0, -10}, {0, 0, -10}};
    const Vector3f side[4] = {{10, -10, -10}, {10, -10, 10}, {10, 10, 10}, {10, 10, -10}};
    faces_.push_back(ColourQuad(upperLeft, kRed.abgr));
    faces_.push_back(ColourQuad(upperRight, kGreen.abgr));
    faces_.push_back(ColourQuad(lowerLeft, kBlue.abgr));
    faces_.push_back(ColourQuad(lowerRight, kYellow.abgr));
    faces_.push_back(ColourQuad(side, kMagenta.abgr));
  }
  std::vector<std::unique_ptr<orvix::engine::RenderDatas>> faces_;
};

// A green quad in clip space over the middle of the picture, drawn
// whatever the camera; its box stands where the test puts it.
class HudPanelNode : public orvix::engine::Node {
 public:
  float boxZ = 0.0f;
  bool updateBounds() override {
    box().center[2] = boxZ;
    for (float& extent : box().extent) extent = 0.5f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (quad_ == nullptr) {
      const Vector3f corners[4] = {
          {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
      quad_ = ColourQuad(corners, kGreen.abgr);
    }
    collector->queueSkin2Batch(quad_.get(), identity_, identity_, g_skyMaterial.get(), this, 1, 2,
                               10.0f, kHudShader, 0, orvix::engine::TextureRef());
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> quad_;
  Matrix44f identity_;
};

class ConstPosHudScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    registerScreenNode<SkyBoxNode>("SkyBoxNode");
    registerScreenNode<HudPanelNode>("HudPanelNode");
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
  }
  void TearDown() override {
    g_skyMaterial = nullptr;
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  bool open(ScreenFrameView& view, orvix::engine::Group* root) {
    if (!openScreenView(view, root)) return false;
    view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
    g_skyMaterial = VertexColourSkin2(kSkyShader, false);
    return true;
  }
  template <class T>
  static orvix::utils::AutoRef<T> make(const char* className) {
    return orvix::utils::AutoRef<T>(q5Kernel_CreateObject(className));
  }
  static void close(ScreenFrameView& view) {
    view.setRootNode(nullptr);
    view.clear();
  }
  bool wasAsync_ = true;
};

// The picture of the far face: its four quadrants meet in the middle.
void expectSkyCentred(const std::vector<uint8_t>& frame) {
  EXPECT_TRUE(screenClose(screenPixel(frame, 16, 48), kRed.rgb));
  EXPECT_TRUE(screenClose(screenPixel(frame, 48, 48), kGreen.rgb));
  EXPECT_TRUE(screenClose(screenPixel(frame, 16, 16), kBlue.rgb));
  EXPECT_TRUE(screenClose(screenPixel(frame, 48, 16), kYellow.rgb));
  EXPECT_TRUE(screenClose(screenPixel(frame, 30, 34), kRed.rgb));
  EXPECT_TRUE(screenClose(screenPixel(frame, 34, 30), kYellow.rgb));
}

// The sky hangs below a group moved far from the origin; the camera flies
// across the scene looking along -z, then turns towards +x.
TEST_F(ConstPosHudScreen, ConstPosSkyBoxStaysCentredOnTheEyeWhileTheCameraMoves) {
  ScreenFrameView view;
  auto root = make<orvix::engine::Group>("Group");
  ASSERT_TRUE(open(view, root.get()));
  auto moved = make<orvix::engine::Ntransform>("Ntransform");
  moved->setMatrix(translationMatrix(1000, 0, -400).data());
  auto sky = make<orvix::engine::Nconstpos>("Nconstpos");
  ASSERT_TRUE(sky);
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(moved.get()));
  moved->append(orvix::utils::AutoRef<orvix::engine::Node>(sky.get()));
  sky->append(make<orvix::engine::Node>("SkyBoxNode"));

  const Vector3f eyes[] = {{0, 0, 0}, {300, 0, -200}, {-5000, 40, 2500}, {1000, 0, -400}};
  for (const Vector3f& eye : eyes) {
    view.getMainCamera().setLookAt(eye, {eye.x, eye.y, eye.z - 1}, {0, 1, 0});
    view.renderScene(nullptr, nullptr, true);
  }
  const Vector3f turned{-5000, 40, 2500};
  view.getMainCamera().setLookAt(turned, {turned.x + 1, turned.y, turned.z}, {0, 1, 0});
  view.renderScene(nullptr, nullptr, true);
  close(view);

  ASSERT_EQ(view.frames.size(), 5u);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(testing::Message() << "eye " << i);
    expectSkyCentred(view.frames[i]);
    EXPECT_EQ(view.frames[i], view.frames[0]);
  }
  // Turned towards +x the camera faces the magenta side.
  EXPECT_TRUE(screenClose(screenPixel(view.frames[4], 32, 32), kMagenta.rgb));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[4], 8, 56), kMagenta.rgb));
}

// The same box below a plain transform group stays at the origin: seen
// from the origin it looks as the sky does, from anywhere else it is gone.
TEST_F(ConstPosHudScreen, TheSameBoxBelowAPlainGroupStaysWhereItIs) {
  ScreenFrameView view;
  auto root = make<orvix::engine::Group>("Group");
  ASSERT_TRUE(open(view, root.get()));
  auto plain = make<orvix::engine::Ntransform>("Ntransform");
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(plain.get()));
  auto box = make<orvix::engine::Node>("SkyBoxNode");
  box->setCullDistance(-1.0f);
  plain->append(box);
  for (const Vector3f& eye : {Vector3f(0, 0, 0), Vector3f(300, 0, -200)}) {
    view.getMainCamera().setLookAt(eye, {eye.x, eye.y, eye.z - 1}, {0, 1, 0});
    view.renderScene(nullptr, nullptr, true);
  }
  close(view);
  ASSERT_EQ(view.frames.size(), 2u);
  expectSkyCentred(view.frames[0]);
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 32), kBlack));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 16, 48), kBlack));
}

struct HudScreenCase {
  const char* label;
  const char* parentClass;
  uint32_t passFlags;  // the main camera's pass flags
  float boxZ;          // the panel's box: +50 lies behind the camera
  bool drawn;
};

// The panel's box lies behind the camera (looking along -z) unless the case
// puts it in front. Its own flag bits match every pass.
TEST_F(ConstPosHudScreen, Hud3dChildOutsideTheFrustumDrawsInTheMainPassOnly) {
  // clang-format off
  const HudScreenCase cases[] = {
      {"hud, main pass, behind the camera",     "Nhud3d",     0, 50.0f,  true},
      {"plain, main pass, behind the camera",   "Ntransform", 0, 50.0f,  false},
      {"hud, flagged pass, in front",           "Nhud3d",     8, -5.0f,  false},
      {"plain, flagged pass, in front",         "Ntransform", 8, -5.0f,  true},
  };
  // clang-format on
  // One view for all cases: each case hangs its own panel below the root.
  ScreenFrameView view;
  auto root = make<orvix::engine::Group>("Group");
  ASSERT_TRUE(open(view, root.get()));
  view.getMainCamera().setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  for (const HudScreenCase& c : cases) {
    view.getMainCamera().setPassFlags(c.passFlags);
    auto parent = make<orvix::engine::Ntransform>(c.parentClass);
    ASSERT_TRUE(parent) << c.parentClass;
    auto panel = make<HudPanelNode>("HudPanelNode");
    panel->boxZ = c.boxZ;
    panel->setCullDistance(-1.0f);
    // Visited by reflection, refraction, shadow and projection passes alike.
    panel->setAttribReflection(1);
    panel->setAttribRefraction(1);
    panel->setAttribCastShadow(1);
    panel->setAttribProjectable(1);
    parent->append(orvix::utils::AutoRef<orvix::engine::Node>(panel.get()));
    root->clear();
    root->append(orvix::utils::AutoRef<orvix::engine::Node>(parent.get()));
    view.renderScene(nullptr, nullptr, true);
  }
  view.getMainCamera().setPassFlags(0);
  close(view);
  ASSERT_EQ(view.frames.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].label);
    const ScreenRgb middle = screenPixel(view.frames[i], 32, 32);
    EXPECT_TRUE(screenClose(middle, cases[i].drawn ? kGreen.rgb : kBlack))
        << middle[0] << " " << middle[1] << " " << middle[2];
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 4, 4), kBlack));
  }
}

}  // namespace
}  // namespace orvix::test
