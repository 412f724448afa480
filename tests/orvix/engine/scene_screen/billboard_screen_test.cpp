// A billboard group drawn by the view under Xvfb on the OpenGL device: a
// red square below an "Nbillboard" faces the camera from three viewpoints
// around it, and the same square below a plain transform group is seen
// edge-on from the side.
#include <memory>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/nbillboard.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "screen_frames.h"
#include "support/colour_quads.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;

constexpr uint32_t kBillboardShader = 621;
constexpr ScreenRgb kBillboardRed{255, 0, 0};
constexpr ScreenRgb kBillboardBlack{0, 0, 0};

orvix::engine::Skin2::Ref g_billboardMaterial;

// A red 2 x 2 square in its own x-y plane, queued under its world matrix
// with the pass's projection.
class BillboardSquareNode : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 1.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (square_ == nullptr) {
      const Vector3f corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
      square_ = ColourQuad(corners, 0xFF0000FFu);
    }
    collector->queueSkin2Batch(square_.get(), getWorldMatrix(), *collector->getTransform(),
                               g_billboardMaterial.get(), this, 1, 2, 10.0f, kBillboardShader, 0,
                               orvix::engine::TextureRef());
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> square_;
};

class BillboardScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    registerScreenNode<BillboardSquareNode>("BillboardSquareNode");
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
  }
  void TearDown() override {
    g_billboardMaterial = nullptr;
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  bool wasAsync_ = true;
};

// The square stands at (0, 0, -10); each viewpoint is 5 units from it and
// looks at it. Facing the camera it covers the same centred square of the
// picture from every side: 1 / (5 tan 30°) of the half height, 11 pixels.
TEST_F(BillboardScreen, BillboardSquareFacesTheCameraFromThreeViewpoints) {
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view, root.get()));
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
  g_billboardMaterial = VertexColourSkin2(kBillboardShader, false);

  const Vector3f centre{0, 0, -10};
  const Vector3f viewpoints[] = {{0, 0, -5}, {5, 0, -10}, {-3, 4, -10}};
  for (const char* className : {"Nbillboard", "Ntransform"}) {
    orvix::utils::AutoRef<orvix::engine::Ntransform> group(q5Kernel_CreateObject(className));
    ASSERT_TRUE(group) << className;
    group->setTranslation(centre);
    group->append(
        orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("BillboardSquareNode")));
    root->clear();
    root->append(orvix::utils::AutoRef<orvix::engine::Node>(group.get()));
    for (const Vector3f& eye : viewpoints) {
      view.getMainCamera().setLookAt(eye, centre, {0, 1, 0});
      view.renderScene(nullptr, nullptr, true);
    }
  }
  view.setRootNode(nullptr);
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "billboard, viewpoint " << i);
    const auto& frame = view.frames[i];
    EXPECT_TRUE(screenClose(screenPixel(frame, 32, 32), kBillboardRed));
    EXPECT_TRUE(screenClose(screenPixel(frame, 24, 24), kBillboardRed));
    EXPECT_TRUE(screenClose(screenPixel(frame, 40, 40), kBillboardRed));
    EXPECT_TRUE(screenClose(screenPixel(frame, 32, 46), kBillboardBlack));
    EXPECT_TRUE(screenClose(screenPixel(frame, 18, 32), kBillboardBlack));
  }
  // Below a plain group: face on from the front, edge-on from the side,
  // foreshortened from above.
  EXPECT_TRUE(screenClose(screenPixel(view.frames[3], 24, 24), kBillboardRed));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[4], 24, 24), kBillboardBlack));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[4], 28, 32), kBillboardBlack));
}

}  // namespace
}  // namespace orvix::test
