// The level configuration's fog on the screen, under Xvfb on the OpenGL
// device: a level of two regions with different fog colours, a grey quad
// held in front of the eye and drawn with fog, and the camera flying from
// the first region into the second. The quad shows the first fog colour,
// half way between the two 10 units into the second region, and the second
// colour 20 units in.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <vector>

#include "orvix/engine/environment/nlevelconfig.h"
#include "orvix/engine/group.h"
#include "orvix/engine/landscape/height_field.h"
#include "orvix/engine/nconstpos.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/res_loader.h"
#include "support/colour_quads.h"
#include "support/level_config_writer.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;
constexpr uint32_t kFoggedShader = 613;

orvix::engine::Skin2::Ref g_fogged;

// A grey quad 10 units ahead of its node (looking along -z), filling the
// middle of the picture.
class GreyQuadNode : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    box().center[2] = -10;
    for (float& extent : box().extent) extent = 5.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (quad_ == nullptr) {
      const Vector3f corners[4] = {{-4, -4, -10}, {4, -4, -10}, {4, 4, -10}, {-4, 4, -10}};
      quad_ = ColourQuad(corners, 0xFF808080u);
    }
    collector->queueSkin2Batch(quad_.get(), collector->_world, *collector->getTransform(),
                               g_fogged.get(), this, 1, 2, 10.0f, kFoggedShader, 0,
                               orvix::engine::TextureRef());
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> quad_;
};

ScreenRgb byte(float r, float g, float b) {
  return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
          static_cast<int>(std::lround(b * 255))};
}

bool within(const ScreenRgb& a, const ScreenRgb& b, int tolerance) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

TEST(LevelFogScreen, TheQuadTakesTheFogOfTheRegionsAsTheCameraCrossesThem) {
  startScreenEngine();
  orvix::engine::registerWorldClasses();
  orvix::engine::registerEngineObjectTypes();
  registerScreenNode<GreyQuadNode>("GreyQuadNode");
  const bool wasAsync = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  orvix::glrender::g_FrameTick = 1;

  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view, root.get()));
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
  orvix::engine::Pass2* pass = UnlitSkin2Pass(kFoggedShader, g_fogged);
  pass->_bEnableFog = true;
  pass->_nStreamMask =
      orvix::engine::RenderDatas::kPositionFlag | orvix::engine::RenderDatas::kColorFlag;
  pass->getStage(0)->_OpColor = {1, 2, 0, 0, 1};
  pass->getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  g_fogged->loadToDevice(nullptr);

  // A: x in [-20, 20], red fog; B: x in [20, 60], blue fog. Both fog the
  // quad fully (it lies beyond their far distance).
  TiXmlElement element = LevelConfigXml()
                             .region(EnvRegionXml()
                                         .attr("range", "0,0,0,20")
                                         .set("fog", "near", "0.1")
                                         .set("fog", "far", "1")
                                         .set("fog", "color", "0.9,0.3,0.1"))
                             .region(EnvRegionXml()
                                         .attr("range", "40,0,0,20")
                                         .set("fog", "near", "0.1")
                                         .set("fog", "far", "1")
                                         .set("fog", "color", "0.1,0.5,0.7"))
                             .element();
  orvix::utils::AutoRef<orvix::engine::Nlevelconfig> level(q5Kernel_CreateObject("Nlevelconfig"));
  ASSERT_TRUE(level);
  ASSERT_TRUE(level->loadAttribute(&element));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(level.get()));
  orvix::utils::AutoRef<orvix::engine::Nconstpos> atEye(q5Kernel_CreateObject("Nconstpos"));
  level->append(orvix::utils::AutoRef<orvix::engine::Node>(atEye.get()));
  atEye->append(orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("GreyQuadNode")));

  // In A; just inside B (the change); 10 and 20 units further in.
  for (float x : {0.0f, 21.0f, 31.0f, 41.0f}) {
    const Vector3f eye(x, 0, 0);
    view.getMainCamera().setLookAt(eye, {x, 0, -1}, {0, 1, 0});
    view.renderScene(nullptr, nullptr, true);
  }
  // The nodes go before the device they drew on.
  view.setRootNode(nullptr);
  atEye = nullptr;
  level = nullptr;
  root = nullptr;
  view.clear();
  g_fogged = nullptr;
  orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync);

  ASSERT_EQ(view.frames.size(), 4u);
  const ScreenRgb first = byte(0.9f, 0.3f, 0.1f), second = byte(0.1f, 0.5f, 0.7f);
  const ScreenRgb half = byte(0.5f, 0.4f, 0.4f);
  const ScreenRgb black{0, 0, 0};
  EXPECT_TRUE(within(screenPixel(view.frames[0], 32, 32), first, 2));
  EXPECT_TRUE(within(screenPixel(view.frames[1], 32, 32), first, 2));  // the fade starts
  EXPECT_TRUE(within(screenPixel(view.frames[2], 32, 32), half, 2))
      << screenPixel(view.frames[2], 32, 32)[0] << " " << screenPixel(view.frames[2], 32, 32)[1]
      << " " << screenPixel(view.frames[2], 32, 32)[2];
  EXPECT_TRUE(within(screenPixel(view.frames[3], 32, 32), second, 2));
  // Around the quad the clear colour.
  EXPECT_TRUE(within(screenPixel(view.frames[2], 1, 1), black, 2));
}

}  // namespace
}  // namespace orvix::test
