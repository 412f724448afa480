// Scene nodes drawn by the view under Xvfb on the OpenGL device, through
// the render queue: a textured panel under a flying dynamic transform sits
// where its motion puts it after each frame, and a barrier's model shows
// only while the show-barriers switch is on.
#include <cmath>
#include <memory>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/nbarrier.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "screen_frames.h"
#include "support/colour_quads.h"
#include "support/standin_core_drawable.h"

namespace orvix::test {
namespace {

using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// A white quad in clip space from -0.25 to 0.25 on both axes, textured with
// a 2 x 2 texture of one colour, queued under the node's world matrix: a
// translation of the node by x moves it by x clip units.
class TexturedPanel : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    box().center[2] = -10.0f;
    for (float& extent : box().extent) extent = 0.5f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          orvix::engine::RenderCollector* collector) override {
    if (quad_ == nullptr) make(device);
    collector->queueSkin2Batch(quad_.get(), getWorldMatrix(), identity_, skin_.get(), this, 1, 2,
                               10.0f, 601, 0, orvix::engine::TextureRef());
  }

 private:
  void make(orvix::glrender::IRenderDevice* device) {
    const Vector3f corners[4] = {
        {-0.25f, -0.25f, 0}, {0.25f, -0.25f, 0}, {0.25f, 0.25f, 0}, {-0.25f, 0.25f, 0}};
    quad_ = ColourQuad(corners, 0xFFFFFFFFu);
    const Vector2f uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad_->addTexCoords(0, uv, 4);
    quad_->_streamFlags |= orvix::engine::RenderDatas::stageBits(0, 2);
    std::vector<uint8_t> texels;
    for (int i = 0; i < 4; ++i) texels.insert(texels.end(), {40, 180, 220, 255});
    texture_ =
        device->CreateTexture("$flying_panel", texels.data(), 2, 2, 0, 0,
                              orvix::glrender::TEXTURE_2D | orvix::glrender::TEXTURE_NOMIPMAP);
    orvix::engine::Pass2* pass = UnlitSkin2Pass(601, skin_);
    pass->_nStreamMask = orvix::engine::RenderDatas::kPositionFlag |
                         orvix::engine::RenderDatas::kColorFlag |
                         orvix::engine::RenderDatas::stageBits(0, 2);
    pass->getStage(0)->_OpColor = {1, 3, 0, 0, 1};  // the texture's colour
    pass->getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
    pass->getTextureDef(0)->addFile("$flying_panel");
    skin_->loadToDevice(nullptr);
  }
  using Vector2f = orvix::math::Vector2f;

  std::unique_ptr<orvix::engine::RenderDatas> quad_;
  orvix::engine::Skin2::Ref skin_;
  orvix::utils::AutoRef<orvix::glrender::ITexture> texture_;
  Matrix44f identity_;
};

orvix::engine::Skin2::Ref g_plainWhite;
orvix::engine::Skin2* plainWhiteMaterial() { return g_plainWhite.get(); }

class SceneNodesScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    registerStandInCoreDrawable();
    q5Kernel_RegisterObjectType("TexturedPanel", &orvix::engine::createEngineObject<TexturedPanel>,
                                &orvix::engine::destroyEngineObject<TexturedPanel>,
                                &orvix::engine::Node::Node_ScriptInterface::instance());
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    orvix::engine::g_bShowBarrier = false;
  }
  void TearDown() override {
    orvix::engine::g_bShowBarrier = false;
    orvix::engine::SetMaterialVariants({});
    g_plainWhite = nullptr;
    clearStandInModels();
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  bool open(ScreenFrameView& view, orvix::engine::Group* root) {
    return openScreenView(view, root);
  }
  bool wasAsync_ = true;
};

// Half a clip unit a second, a quarter second a frame: 4 pixels a frame to
// the right of the panel's place at rest (columns 24 to 39).
TEST_F(SceneNodesScreen, TexturedPanelUnderAFlyingTransformMovesFourPixelsAFrame) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(open(view, root.get()));
  orvix::utils::AutoRef<orvix::engine::Ntransdyna> flying(q5Kernel_CreateObject("Ntransdyna"));
  orvix::kernel::AttribVec3 velocity;
  velocity.v[0] = 0.5f, velocity.v[1] = 0, velocity.v[2] = 0;
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(flying.get(), "Translation", AttribValue(velocity)));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(flying.get()));
  flying->append(
      orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("TexturedPanel")));
  for (uint32_t frame = 1; frame <= 4; ++frame) {
    view.updateScene(frame + 1, 0.25f);
    view.renderScene(nullptr, nullptr, true);
  }
  view.setRootNode(nullptr);
  flying = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 4u);
  const ScreenRgb texture{40, 180, 220}, black{0, 0, 0};
  for (int frame = 1; frame <= 4; ++frame) {
    const auto& pixels = view.frames[static_cast<size_t>(frame - 1)];
    const int left = 24 + 4 * frame;
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    EXPECT_TRUE(screenClose(screenPixel(pixels, left + 1, 32), texture));
    EXPECT_TRUE(screenClose(screenPixel(pixels, left + 14, 38), texture));
    EXPECT_TRUE(screenClose(screenPixel(pixels, left - 2, 32), black));
    EXPECT_TRUE(screenClose(screenPixel(pixels, left + 17, 32), black));
  }
}

// A wall in front of the camera covers the middle of the picture; with the
// switch off the picture stays the clear colour, the collision is there
// either way.
TEST_F(SceneNodesScreen, BarrierModelShowsOnlyUnderTheSwitch) {
  g_plainWhite = VertexColourSkin2(602, false);
  g_plainWhite->getTech("default")->getPass(0)->_nStreamMask =
      orvix::engine::RenderDatas::kPositionFlag;
  orvix::engine::MaterialVariants variants;
  variants.defaultMaterial = &plainWhiteMaterial;
  orvix::engine::SetMaterialVariants(variants);
  // The wall stands 3 units in front of the eye, from 1 below it to 1
  // above; the barrier sits at the origin of a plain group, where the
  // collector's world matrix is the identity.
  StandInMesh wall = standInWall(4, 2);
  for (Vector3f& p : wall.positions) p.Add(Vector3f(0, -1, -3));
  defineStandInModel("screen/wall.pgs", {wall});

  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(open(view, root.get()));
  view.getMainCamera().setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  view.getMainCamera().setPerspective(1.5707964f, 1.0f, 0.5f, 100.0f);
  orvix::utils::AutoRef<orvix::engine::Nbarrier> barrier(q5Kernel_CreateObject("Nbarrier"));
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(barrier.get(), "file", AttribValue("screen/wall.pgs")));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(barrier.get()));

  view.renderScene(nullptr, nullptr, true);
  orvix::engine::g_bShowBarrier = true;
  view.renderScene(nullptr, nullptr, true);
  orvix::engine::g_bShowBarrier = false;
  view.renderScene(nullptr, nullptr, true);
  EXPECT_FALSE(barrier->geometries().empty());
  view.setRootNode(nullptr);
  barrier = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 3u);
  const ScreenRgb white{255, 255, 255}, black{0, 0, 0};
  EXPECT_TRUE(screenClose(screenPixel(view.frames[0], 32, 32), black));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 32), white));
  // The wall's edges are 1 unit above and below the eye at distance 3: a
  // third of the half height (about 11 rows) off the middle.
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 41), white));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 23), white));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 45), black));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 19), black));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[2], 32, 32), black));
}

}  // namespace
}  // namespace orvix::test
