// A level-of-detail node drawn by the view under Xvfb on the OpenGL
// device, placed far from the world origin: its near level (a red square)
// shows when the camera stands next to it, its far level (a blue square)
// from a distance. Chosen by the camera's distance from the world origin,
// both views would show the far level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/engine/nlod.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "screen_frames.h"
#include "support/colour_quads.h"
#include "support/lod_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;

constexpr uint32_t kLodShader = 624;
constexpr ScreenRgb kLodRed{255, 0, 0};
constexpr ScreenRgb kLodBlue{0, 0, 255};

orvix::engine::Skin2::Ref g_lodMaterial;

// A 20 x 20 square of one colour (ABGR) in its own x-y plane.
template <uint32_t kColour>
class LodSquareNode : public orvix::engine::Node {
 public:
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 10.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    if (square_ == nullptr) {
      const Vector3f corners[4] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}};
      square_ = ColourQuad(corners, kColour);
    }
    collector->queueSkin2Batch(square_.get(), getWorldMatrix(), *collector->getTransform(),
                               g_lodMaterial.get(), this, 1, 2, 10.0f, kLodShader, 0,
                               orvix::engine::TextureRef());
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> square_;
};

class LodScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    startScreenEngine();
    registerScreenNode<LodSquareNode<0xFF0000FFu>>("LodNearSquare");
    registerScreenNode<LodSquareNode<0xFFFF0000u>>("LodFarSquare");
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    orvix::glrender::g_FrameTick = 1;
    q5Kernel_CreateDirectory("/lodscreen");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/lodscreen", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    g_lodMaterial = nullptr;
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/lodscreen");
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
  }
  TempDir disk_;
  bool wasAsync_ = true;
};

// The node stands at (5000, 0, -5000), about 7071 units from the origin;
// the near level is used up to 20 units, the far one up to 1000. From 8
// units the near square fills the picture; from 60 units the far square
// covers its middle and black surrounds it.
TEST_F(LodScreen, ALodFarFromTheOriginShowsItsNearLevelUpCloseAndItsFarLevelFromAfar) {
  disk_.write("squares.lod", LodFileWriter()
                                 .level("20", SceneXmlNode("LodNearSquare"))
                                 .level("1000", SceneXmlNode("LodFarSquare"))
                                 .text());
  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view, root.get()));
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
  g_lodMaterial = VertexColourSkin2(kLodShader, false);

  const Vector3f centre{5000, 0, -5000};
  orvix::utils::AutoRef<orvix::engine::Ntransform> place(q5Kernel_CreateObject("Ntransform"));
  orvix::utils::AutoRef<orvix::engine::Nlod> lod(q5Kernel_CreateObject("Nlod"));
  ASSERT_TRUE(place && lod);
  place->setTranslation(centre);
  q5Kernel_SetObjectAttrib(lod.get(), "file", orvix::kernel::AttribValue("/lodscreen/squares.lod"));
  place->append(orvix::utils::AutoRef<orvix::engine::Node>(lod.get()));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(place.get()));
  for (const float away : {8.0f, 60.0f}) {
    view.getMainCamera().setLookAt({centre.x, centre.y, centre.z + away}, centre, {0, 1, 0});
    view.renderScene(nullptr, nullptr, true);
  }
  view.setRootNode(nullptr);
  lod = nullptr;
  place = nullptr;
  root = nullptr;
  view.clear();

  ASSERT_EQ(view.frames.size(), 2u);
  for (const auto& [x, y] : {std::pair{32, 32}, {2, 2}, {61, 61}})
    EXPECT_TRUE(screenClose(screenPixel(view.frames[0], x, y), kLodRed)) << x << "," << y;
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 32, 32), kLodBlue));
  EXPECT_TRUE(screenClose(screenPixel(view.frames[1], 2, 2), ScreenRgb{0, 0, 0}));
}

}  // namespace
}  // namespace orvix::test
