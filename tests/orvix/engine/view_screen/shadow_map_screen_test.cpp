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
#include <initializer_list>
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
  void makeBox(float x, float height, float z = 0.0f) {
    x_ = x;
    height_ = height;
    z_ = z;
    Vector3f corners[8];
    for (int i = 0; i < 8; ++i)
      corners[i] = Vector3f(x + ((i + 1) & 2 ? 1.0f : -1.0f), height + (i & 2 ? 1.0f : -1.0f),
                            z + (i & 4 ? 1.0f : -1.0f));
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
    box().center[2] = z_;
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
  float z_ = 0.0f;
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

  // A box (x, height, z) and the cascades' ranges around the shadow
  // centre (the eye, unless one is given).
  struct Box {
    float x, height, z;
  };
  struct Scene {
    std::vector<Box> boxes;
    float nearRange;
    float middleRange;
    const Vector3f* centre = nullptr;
  };

  // The box lies some 10 units off the light's axis through the eye:
  // beyond both nearer regions, so cascade 2 alone draws it.
  const Scene oneBox_{{{0.0f, 5.0f, 0.0f}}, 2.0f, 4.0f};

  // Draws the scene a few frames (the maps are made in the first, the
  // caster box known from the second, the programs loaded in between) and
  // keeps the last frame's pixels.
  void drawScene(const Scene& setting, bool boxCastsShadow, ShadowFrameView& view,
                 bool renderThread = false) {
    ASSERT_TRUE(view.open(kShadowSide, kShadowSide, false, 0));
    view.getDevice()->SetObjectName("$RenderDevice");
    orvix::utils::AutoRef<orvix::engine::Group> scene(q5Kernel_CreateObject("Group"));
    orvix::utils::AutoRef<ShadowSun> sun(q5Kernel_CreateObject("ShadowSun"));
    orvix::utils::AutoRef<ShadowShape> ground(q5Kernel_CreateObject("ShadowShape"));
    ASSERT_TRUE(scene && sun && ground);
    std::vector<orvix::utils::AutoRef<ShadowShape>> boxes;
    for (const Box& b : setting.boxes) {
      boxes.emplace_back(q5Kernel_CreateObject("ShadowShape"));
      ASSERT_TRUE(boxes.back());
      boxes.back()->makeBox(b.x, b.height, b.z);
    }
    ground->makeGround();
    std::vector<orvix::engine::Node*> nodes = {sun.get(), ground.get()};
    for (auto& box : boxes) nodes.push_back(box.get());
    for (orvix::engine::Node* node : nodes) {
      node->setCullDistance(-1.0f);
      scene->append(node);
    }
    scene->setAttribCastShadow(1);
    scene->setCullDistance(-1.0f);
    for (auto& box : boxes) box->setAttribCastShadow(boxCastsShadow ? 1 : 0);
    view.setRootNode(scene.get());
    orvix::engine::Camera& camera = view.getMainCamera();
    camera.setLookAt({0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    camera.setClearColour(true);
    camera.setClearColourValue(0.0f, 0.0f, 0.0f, 1.0f);
    orvix::engine::DynamicShadowMaps& maps = orvix::engine::DynamicShadowMaps::instance();
    maps.setRange(0, setting.nearRange);
    maps.setRange(1, setting.middleRange);
    maps.setEnabled(true);
    for (int frame = 0; frame < 6; ++frame) view.renderScene(nullptr, setting.centre, true);
    if (renderThread) {
      // The cascades collected on the main thread, drawn on the render thread.
      view.setAsynRender(true);
      for (int frame = 0; frame < 3; ++frame) view.renderScene(nullptr, setting.centre, false);
      view.setAsynRender(false);
    }
    view.setRootNode(nullptr);
    // The nodes go before the device, which owns their occlusion queries.
    scene = nullptr;
    sun = nullptr;
    boxes.clear();
    ground = nullptr;
    view.clear();
  }

  // The red of a pixel with the boxes casting shadows and casting none.
  struct Probe {
    const char* what;
    int x, y;
    int shadowedRed, unshadowedRed;
  };
  // Draws the scene both ways and checks the probes; keeps the shadowed
  // picture.
  void expectProbes(const Scene& setting, std::initializer_list<Probe> probes,
                    ShadowFrameView& shadowed) {
    drawScene(setting, true, shadowed);
    ShadowFrameView unshadowed;
    drawScene(setting, false, unshadowed);
    ASSERT_FALSE(shadowed.last.empty());
    ASSERT_FALSE(unshadowed.last.empty());
    for (const Probe& probe : probes) {
      EXPECT_NEAR(shadowed.red(probe.x, probe.y), probe.shadowedRed, 4) << probe.what;
      EXPECT_NEAR(unshadowed.red(probe.x, probe.y), probe.unshadowedRed, 4)
          << probe.what << ", casting nothing";
    }
  }
};

// Seen from 20 units above, x runs right and z down the screen, 64 pixels
// for 23.1 units. The box (x and z from -1 to 1, y from 4 to 6) throws its
// shadow onto x from 3 to 7: pixels 40 to 51 across the middle row.
TEST_F(ShadowMapScreen, TheBoxDarkensTheGroundBelowItsShadowAndNothingElse) {
  ShadowFrameView shadowed;
  expectProbes(oneBox_,
               {
                   {"in the shadow", 46, 32, 51, 204},
                   {"in the shadow, near its edge", 42, 30, 51, 204},
                   {"lit ground on the box's other side", 18, 32, 204, 204},
                   {"lit ground beside the shadow", 46, 50, 204, 204},
                   {"lit ground beyond the shadow", 56, 32, 204, 204},
                   {"the box", 32, 32, 255, 255},
               },
               shadowed);
  ShadowFrameView threaded;
  drawScene(oneBox_, true, threaded, true);
  // The same picture with the render thread on.
  EXPECT_EQ(threaded.last, shadowed.last);
}

// Each cascade draws the casters that lie in its region: with the shadow
// centre on the ground below the eye, three boxes 4 units up, each 4 units
// back against the light from where its shadow falls, lie one in each
// cascade's region (cascade 0 within 2.5 units of the light's axis, cascade
// 1 within 6, cascade 2 beyond), and the ground reads each shadow from the
// map of the cascade it lies in. Light space runs along the world's z
// across the light and along (1, 1, 0) with it, so every shadow falls on x
// from -2 to 2 (pixels 27 to 37) at the box's z: cascade 0's at z 0 (the
// middle row), cascade 1's at z 4 (rows 17 to 23), cascade 2's at z -8.5
// (rows 53 to 58).
TEST_F(ShadowMapScreen, EachCascadeDarkensTheGroundBelowTheCastersInItsRegion) {
  const Vector3f centre(0.0f, 0.0f, 0.0f);
  const Scene three{
      {{-4.0f, 4.0f, 0.0f}, {-4.0f, 4.0f, 4.0f}, {-4.0f, 4.0f, -8.5f}}, 2.5f, 6.0f, &centre};
  ShadowFrameView shadowed;
  expectProbes(three,
               {
                   {"cascade 0's shadow", 32, 32, 51, 204},
                   {"cascade 1's shadow", 32, 20, 51, 204},
                   {"cascade 2's shadow", 32, 55, 51, 204},
                   {"lit ground between the first two", 32, 27, 204, 204},
                   {"lit ground between the first and the last", 32, 44, 204, 204},
                   {"lit ground beyond the shadows", 44, 32, 204, 204},
               },
               shadowed);
}

}  // namespace
}  // namespace orvix::test
