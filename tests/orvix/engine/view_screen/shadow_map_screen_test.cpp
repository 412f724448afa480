// The dynamic shadow maps on the OpenGL device under Xvfb, through the main
// view's frame: a box floating over a ground plane under a directional
// light slanting down along +x, with the test templates' shadow materials
// (the projected-shadow variants draw the casters into the maps; the
// ground's programs take its cascade-0 coordinates into cascade 2, which
// holds the casters, through the cascade mapping: cascades 0 and 1 are made
// so small that the box lies beyond their regions, and cascade 2 keeps it). The ground below the
// box's shadow is darkened to a quarter; with the boxes casting no shadow
// the map holds nothing and the same ground is lit.
//
// With the render thread on the picture is the same.
//
// The box stands off the light's view axis, so a map read the wrong way up
// (its top row not at v = 0) would put the shadow elsewhere.
#include <cmath>
#include <memory>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/dynamic_shadow_maps.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "script/lua_util.h"
#include "template_engine.h"

namespace orvix::test {
namespace {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr int kShadowSide = 64;

// The light: directional, slanting down along +x, first in every
// collector that visits it (it casts no shadow itself).
class ShadowSun : public orvix::engine::Node {
 public:
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    orvix::engine::LightRecord* light = collector->addLight(true, 0.0f);
    light->type = orvix::glrender::LIGHT_DIRECTIONAL;
    const float d = std::sqrt(0.5f);
    light->direction[0] = d;
    light->direction[1] = -d;
    light->direction[2] = 0.0f;
  }
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 1000.0f;
    return true;
  }
};

// A box (half extent 1, red, at a height) or the ground (20 × 20 at y 0),
// each drawn through its Skin2 material with the collector's projection.
class ShadowShape : public orvix::engine::Node {
 public:
  void makeBox(float x, float height) {
    x_ = x;
    height_ = height;
    Vector3f corners[8];
    for (int i = 0; i < 8; ++i)
      corners[i] = Vector3f(x + ((i + 1) & 2 ? 1.0f : -1.0f), height + (i & 2 ? 1.0f : -1.0f),
                            i & 4 ? 1.0f : -1.0f);
    const uint16_t indices[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                  3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    std::vector<uint32_t> colours(8, 0xFF0000FFu);  // red, as 0xAABBGGRR
    data_.addPositions(corners, 8);
    data_.addIndices(indices, 36);
    data_.addColors(colours.data(), 8);
    data_._streamFlags =
        orvix::engine::RenderDatas::kPositionFlag | orvix::engine::RenderDatas::kColorFlag;
    data_._indexed = true;
    data_._primitiveCount = 12;
    creation_ = "createSkin2_ScenePanel(false, false, true)";
  }
  void makeGround() {
    height_ = 0.0f;
    const Vector3f corners[4] = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    data_.addPositions(corners, 4);
    data_.addIndices(indices, 6);
    data_._streamFlags = orvix::engine::RenderDatas::kPositionFlag;
    data_._indexed = true;
    data_._primitiveCount = 2;
    creation_ = "createSkin2_ShadowGround()";
    ground_ = true;
  }
  bool updateBounds() override {
    box().center[0] = x_;
    box().center[1] = height_;
    box().center[2] = 0.0f;
    box().extent[0] = ground_ ? 10.0f : 1.0f;
    box().extent[1] = ground_ ? 0.01f : 1.0f;
    box().extent[2] = ground_ ? 10.0f : 1.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (!skin_) {
      orvix::engine::Skin2::CreateSkin2(skin_, creation_.c_str(), 0, nullptr, nullptr);
      if (!skin_) return;
      skin_->_nShaderId = ground_ ? 7001 : 7002;
    }
    collector->addSkin2RenderDatas(nullptr, 1, &data_, getWorldMatrix(), *collector->getTransform(),
                                   this, skin_.get(), 2);
  }

 private:
  orvix::engine::RenderDatas data_;
  orvix::engine::Skin2::Ref skin_;
  std::string creation_;
  float x_ = 0.0f;
  float height_ = 0.0f;
  bool ground_ = false;
};

uint32_t shadowScreenInterval() { return 70; }  // every frame collects the casters

class ShadowFrameView : public orvix::engine::View {
 public:
  std::vector<uint8_t> last;
  void onCameraDrawn(orvix::engine::Camera* camera) override {
    if (camera->getRenderFlags() != 0) return;
    last.assign(static_cast<size_t>(kShadowSide * kShadowSide * 4), 0);
    getDevice()->ReadColorBuffer(0, 0, kShadowSide, kShadowSide,
                                 static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), last.data());
  }
  // Red of the pixel, x and y from the bottom left.
  int red(int x, int y) const { return last[static_cast<size_t>((y * kShadowSide + x) * 4 + 2)]; }
};

class ShadowMapScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    StartScreenEngine();
    auto* table = &orvix::engine::Node::Node_ScriptInterface::instance();
    q5Kernel_RegisterObjectType("ShadowSun", &orvix::engine::createEngineObject<ShadowSun>,
                                &orvix::engine::destroyEngineObject<ShadowSun>, table);
    q5Kernel_RegisterObjectType("ShadowShape", &orvix::engine::createEngineObject<ShadowShape>,
                                &orvix::engine::destroyEngineObject<ShadowShape>, table);
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::InstallGPUProgramScripts();  // before the script classes are registered
    ASSERT_TRUE(LoadTemplateScripts());
    orvix::engine::InstallSharedRenderSteps();
    orvix::engine::SetFrameIntervalSource(&shadowScreenInterval);
  }
  void TearDown() override {
    orvix::engine::DynamicShadowMaps& maps = orvix::engine::DynamicShadowMaps::instance();
    maps.setRange(0, 16.0f);
    maps.setRange(1, 64.0f);
    orvix::engine::SetFrameIntervalSource(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/skin2");
  }

  // Draws the scene a few frames (the maps are made in the first, the
  // caster box known from the second, the programs loaded in between) and
  // keeps the last frame's pixels.
  void drawScene(bool boxCastsShadow, ShadowFrameView& view, bool renderThread = false) {
    ASSERT_TRUE(view.open(kShadowSide, kShadowSide, false, 0));
    view.getDevice()->SetObjectName("$RenderDevice");
    orvix::utils::AutoRef<orvix::engine::Group> scene(q5Kernel_CreateObject("Group"));
    orvix::utils::AutoRef<ShadowSun> sun(q5Kernel_CreateObject("ShadowSun"));
    orvix::utils::AutoRef<ShadowShape> box(q5Kernel_CreateObject("ShadowShape"));
    orvix::utils::AutoRef<ShadowShape> ground(q5Kernel_CreateObject("ShadowShape"));
    ASSERT_TRUE(scene && sun && box && ground);
    box->makeBox(0.0f, 5.0f);
    ground->makeGround();
    for (orvix::engine::Node* node : {static_cast<orvix::engine::Node*>(sun.get()),
                                      static_cast<orvix::engine::Node*>(box.get()),
                                      static_cast<orvix::engine::Node*>(ground.get())}) {
      node->setCullDistance(-1.0f);
      scene->append(node);
    }
    scene->setAttribCastShadow(1);
    scene->setCullDistance(-1.0f);
    box->setAttribCastShadow(boxCastsShadow ? 1 : 0);
    view.setRootNode(scene.get());
    orvix::engine::Camera& camera = view.getMainCamera();
    camera.setLookAt({0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
    orvix::engine::DynamicShadowMaps& maps = orvix::engine::DynamicShadowMaps::instance();
    // The box lies some 10 units off the light's axis through the eye:
    // beyond both regions, so cascade 2 alone draws it.
    maps.setRange(0, 2.0f);
    maps.setRange(1, 4.0f);
    maps.setEnabled(true);
    for (int frame = 0; frame < 6; ++frame) view.renderScene(nullptr, nullptr, true);
    if (renderThread) {
      // The cascades collected on the main thread, drawn on the render thread.
      view.setAsynRender(true);
      for (int frame = 0; frame < 3; ++frame) view.renderScene(nullptr, nullptr, false);
      view.setAsynRender(false);
    }
    view.setRootNode(nullptr);
    // The nodes go before the device, which owns their occlusion queries.
    scene = nullptr;
    sun = nullptr;
    box = nullptr;
    ground = nullptr;
    view.clear();
  }
};

// Seen from 20 units above, x runs right and z down the screen, 64 pixels
// for 23.1 units. The box (x and z from -1 to 1, y from 4 to 6) throws its
// shadow onto x from 3 to 7: pixels 40 to 51 across the middle row.
TEST_F(ShadowMapScreen, TheBoxDarkensTheGroundBelowItsShadowAndNothingElse) {
  ShadowFrameView shadowed;
  drawScene(true, shadowed);
  ShadowFrameView unshadowed;
  drawScene(false, unshadowed);
  ShadowFrameView threaded;
  drawScene(true, threaded, true);
  ASSERT_FALSE(shadowed.last.empty());
  ASSERT_FALSE(unshadowed.last.empty());
  struct Probe {
    const char* what;
    int x, y;
    int shadowedRed, unshadowedRed;
  };
  const Probe probes[] = {
      {"in the shadow", 46, 32, 51, 204},
      {"in the shadow, near its edge", 42, 30, 51, 204},
      {"lit ground on the box's other side", 18, 32, 204, 204},
      {"lit ground beside the shadow", 46, 50, 204, 204},
      {"lit ground beyond the shadow", 56, 32, 204, 204},
      {"the box", 32, 32, 255, 255},
  };
  for (const Probe& probe : probes) {
    EXPECT_NEAR(shadowed.red(probe.x, probe.y), probe.shadowedRed, 4) << probe.what;
    EXPECT_NEAR(unshadowed.red(probe.x, probe.y), probe.unshadowedRed, 4)
        << probe.what << ", casting nothing";
  }
  // The same picture with the render thread on.
  EXPECT_EQ(threaded.last, shadowed.last);
}

}  // namespace
}  // namespace orvix::test
