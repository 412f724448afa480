// Water reflections on the OpenGL device under Xvfb: a red panel stands
// above a water plane; after one frame of the water steps the 512 × 512
// reflection texture, read back, holds the mirrored panel where the main
// camera sees the mirror image (the reflection is drawn with the main
// camera's matrices) and the clear colour elsewhere. With the water
// technique other than "refl_refr" no texture is made or drawn into.
#include <cmath>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_objects.h"
#include "published_device_fixture.h"
#include "support/colour_panel_node.h"
#include "support/recording_window.h"

namespace orvix::test {
namespace {

using orvix::engine::WaterManager;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

constexpr float kPanelHeight = 5.0f;  // centre of the panel above the water
constexpr float kPanelZ = -10.0f;

uint32_t g_tick = 1000;
uint32_t testTick() { return g_tick; }

class WaterReflectionScreen : public PublishedDeviceTest {
 protected:
  void SetUp() override {
    PublishedDeviceTest::SetUp();
    orvix::engine::Skin2::registerClass();
    orvix::glrender::g_FrameTick = 1;
    window_.addRef();  // the test owns it
    view_ = std::make_unique<orvix::engine::View>();
    view_->attach(device.get(), &window_);
    registerWaterSceneClasses();
    root_ = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    panel_ = orvix::utils::AutoRef<ColourPanelNode>(q5Kernel_CreateObject("ColourPanel"));
    // Red, x from -2 to 2, y from 3 to 7, at z = -10.
    panel_->place(-2, kPanelHeight - 2, 2, kPanelHeight + 2, kPanelZ, 0xFF0000FFu);
    root_->append(orvix::engine::Group::NodeRef(panel_.get()));
    view_->setRootNode(root_.get());
    water_ = orvix::utils::AutoRef<orvix::engine::Nwater>(q5Kernel_CreateObject("Nwater"));
    water_->load(nullptr, nullptr);  // the 64 x 64 grid at y = 0
    camera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
    camera().setLookAt(Vector3f(0, 6, 12), Vector3f(0, 0, -6), Vector3f(0, 1, 0));
    saved_ = config().GetTechName(5);
    WaterManager::getInstance().releaseAll();
    // Frames 200 ms apart: every one refreshes the reflections.
    q5Kernel_GetKernelServer()->setClock({&testTick, nullptr, nullptr});
    q5Kernel_GetKernelServer()->UpdateFrame();
    g_tick += 200;
    q5Kernel_GetKernelServer()->UpdateFrame();
  }
  void TearDown() override {
    WaterManager::getInstance().releaseAll();
    config().SetTechName(5, saved_);
    view_->setRootNode(nullptr);
    view_.reset();
    root_->clear();
    water_.reset();
    panel_.reset();
    root_.reset();
    orvix::engine::Node::clearUpdateLists();
    orvix::engine::releaseSharedRenderDatas();
    q5Kernel_GetKernelServer()->setClock({});
    PublishedDeviceTest::TearDown();
  }
  static orvix::engine::Skin2Config& config() { return orvix::engine::Skin2Config::getInstance(); }
  orvix::engine::Camera& camera() { return view_->getMainCamera(); }

  // One frame of the water steps: the report, the update, the flip, the
  // hand-over and the draw.
  void frame() {
    WaterManager& manager = WaterManager::getInstance();
    manager.clearWaterEntries();
    const orvix::math::Vector4f p = water_->worldPlane();
    const float plane[4] = {p.x, p.y, p.z, p.w};
    manager.addWaterEntry(plane, water_.get());
    manager.update(*view_, camera());
    // The view's preparation: the batches' arrays to the device.
    orvix::engine::RenderQueue::updatePendingRenderDatas(device.get());
    orvix::engine::g_FrameParity = !orvix::engine::g_FrameParity;
    manager.assignSkins(*view_);
    manager.drawReflections(*view_);
  }
  // Where the main camera sees a world point, in texels of the target (a
  // render target keeps its top row first, as on the Direct3D device).
  std::pair<int, int> texelOf(const Vector3f& world) {
    Matrix44f view;
    std::copy(camera().getViewMatrix(), camera().getViewMatrix() + 16, view.data());
    view.invertAffine();
    Matrix44f clip;
    Matrix44f::Multiply(clip, camera().getProjectionMatrix(), view);
    Vector3f ndc;
    Matrix44f::TransformPoint(ndc, clip, world);
    const int size = WaterManager::kTextureSize;
    return {static_cast<int>((ndc.x + 1) * 0.5f * size),
            static_cast<int>((1 - ndc.y) * 0.5f * size)};
  }

  RecordingWindow window_{kSize, kSize};
  std::unique_ptr<orvix::engine::View> view_;
  orvix::utils::AutoRef<orvix::engine::Group> root_;
  orvix::utils::AutoRef<ColourPanelNode> panel_;
  orvix::utils::AutoRef<orvix::engine::Nwater> water_;
  const char* saved_ = nullptr;
};

TEST_F(WaterReflectionScreen, TheTextureHoldsTheMirroredPanel) {
  config().SetTechName(5, "refl_refr");
  const uint32_t before = WaterManager::getInstance().reflectionRenders();
  frame();
  const auto& contexts = WaterManager::getInstance().contexts();
  ASSERT_EQ(contexts.size(), 1u);
  orvix::glrender::ITexture* target = contexts[0]->reflectionTexture.get();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(WaterManager::getInstance().reflectionRenders(), before + 1);
  EXPECT_EQ(panel_->collected, 1);
  EXPECT_EQ(device->GetRenderTarget().get(), nullptr);  // the back buffer again
  const int size = WaterManager::kTextureSize;
  std::vector<uint8_t> texels(static_cast<size_t>(size) * size * 4);
  ASSERT_TRUE(target->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
  const auto at = [&](std::pair<int, int> xy) {
    const uint8_t* t = &texels[(static_cast<size_t>(xy.second) * size + xy.first) * 4];
    return Rgba{t[0], t[1], t[2], t[3]};
  };
  // The panel's mirror image: y from -7 to -3.
  const std::pair<int, int> mirrored = texelOf(Vector3f(0, -kPanelHeight, kPanelZ));

  ASSERT_GE(mirrored.first, 0);
  ASSERT_LT(mirrored.second, size);
  ASSERT_GE(mirrored.second, 0);
  EXPECT_TRUE(near(at(mirrored), {255, 0, 0, 255}))
      << at(mirrored)[0] << " " << at(mirrored)[1] << " " << at(mirrored)[2];
  // Where the panel itself stands nothing is drawn: only the mirror image
  // is kept, below the water.
  const std::pair<int, int> upright = texelOf(Vector3f(0, kPanelHeight, kPanelZ));
  if (upright.second >= 0 && upright.second < size)
    EXPECT_TRUE(near(at(upright), {0, 0, 0, 0})) << at(upright)[0];
  const std::pair<int, int> aside = texelOf(Vector3f(8, -kPanelHeight, kPanelZ));
  EXPECT_TRUE(near(at(aside), {0, 0, 0, 0}));
}

TEST_F(WaterReflectionScreen, WithoutTheReflectionTechniqueNothingIsRendered) {
  config().SetTechName(5, "plain");
  device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  const uint32_t before = WaterManager::getInstance().reflectionRenders();
  frame();
  frame();
  const auto& contexts = WaterManager::getInstance().contexts();
  ASSERT_EQ(contexts.size(), 1u);  // the context, and its material, are kept
  EXPECT_EQ(contexts[0]->reflectionTexture.get(), nullptr);  // never made or drawn into
  EXPECT_EQ(WaterManager::getInstance().reflectionRenders(), before);
  EXPECT_EQ(device->GetRenderTarget().get(), nullptr);
  EXPECT_TRUE(near(pixel(32, 32), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace orvix::test
