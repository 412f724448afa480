// The vertex emitter drawn by the view under Xvfb on the OpenGL device: a
// seeded emitter whose hidden keyframe source is a square of four vertices
// shows its still particles' squares at those four corners in their colour
// and nothing where the model itself would be.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "effect_screen_fixture.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/nkeyframe.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/effects/nparticlevertexsys.h"
#include "orvix/engine/group.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/material_script_bindings.h"
#include "support/model_file_writer.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Nparticlevertexsys;
using namespace orvix::test::model_files;

// Half the window in world units: 8 pixels a unit.
constexpr float kHalf = 4.0f;
constexpr float kPixels = kScreenSide / (2.0f * kHalf);
// The source's corners lie this far from the centre on both axes.
constexpr float kCorner = 2.0f;

// A square of side 2 × kCorner about the origin in the z = 0 plane, facing
// +z, still over its two keys.
KeyframePlan StillSquare() {
  KeyframePlan plan;
  plan.model = OneQuadModel(true, false);
  for (Vec3& p : plan.model.meshes[0].positions) {
    p[0] = (p[0] * 2.0f - 1.0f) * kCorner;
    p[1] = (p[1] * 2.0f - 1.0f) * kCorner;
  }
  plan.frames = {plan.model.meshes, plan.model.meshes};
  plan.actions = {{"still", 0, 0, 2, 1, 10.0f}};
  return plan;
}

int Pixel(float coordinate) { return static_cast<int>(std::floor((coordinate + kHalf) * kPixels)); }

class VertexEmitterScreen : public EffectScreenTest {
 protected:
  void SetUp() override {
    startEffectScreen(5, true);
    q5Kernel_CreateDirectory("/vmodels");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/vmodels", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
    const std::string bytes = KeyframeModelFile(StillSquare());
    std::ofstream(disk_.path() / "square.kfm", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    stopEffectScreen();
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/vmodels");
  }

  TempDir disk_;
};

TEST_F(VertexEmitterScreen, SquaresShowAtTheHiddenSourcesVertices) {
  orvix::engine::Camera& camera = view_.getMainCamera();
  camera.setOrtho(-kHalf, kHalf, -kHalf, kHalf, 0.1f, 100.0f);
  camera.setLookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0});
  orvix::utils::AutoRef<Nparticlevertexsys> node(q5Kernel_CreateObject("Nparticlevertexsys"));
  ASSERT_TRUE(node);
  node->setCullDistance(-1.0f);
  node->setUpdateEnabled(true);
  node->setIsDynamicModel(1);
  node->setShowModel(0);
  node->setFile("/vmodels/square.kfm");
  node->setCountMax(40);
  node->setLife(100.0f);
  node->setEmitRate(400.0f);
  node->setEmitSpeedMin(0.0f);
  node->setEmitSpeedMax(0.0f);
  node->setEmitSizeMin(0.25f);
  node->setEmitSizeMax(0.25f);
  orvix::kernel::AttribVec4 red;
  red.v[0] = 1.0f, red.v[1] = 0.0f, red.v[2] = 0.0f, red.v[3] = 1.0f;
  node->setEmitColorMin(red);
  node->setEmitColorMax(red);
  node->setSkin2(kVertexColourLine);
  orvix::kernel::AttribVec3 wide;
  wide.v[0] = wide.v[1] = wide.v[2] = 100.0f;
  node->setAABBWidth(wide);
  root_->append(orvix::utils::AutoRef<orvix::engine::Node>(node.get()));

  // The first frame's draw loads the source; the next update emits from it.
  for (int i = 0; i < 2; ++i) {
    view_.updateScene(++orvix::glrender::g_FrameTick, 0.1f);
    view_.renderScene(nullptr, nullptr, true);
  }
  ASSERT_NE(node->keyframeSource(), nullptr);
  ASSERT_EQ(node->particles().size(), 40u);
  view_.frames.clear();
  view_.renderScene(nullptr, nullptr, true);
  ASSERT_EQ(view_.frames.size(), 1u);
  const std::vector<uint8_t>& pixels = view_.frames.back();
  int corners = 0;
  for (const float x : {-kCorner, kCorner})
    for (const float y : {-kCorner, kCorner}) {
      const bool red = screenClose(screenPixel(pixels, Pixel(x), Pixel(y)), {255, 0, 0});
      EXPECT_TRUE(red) << x << ", " << y;
      corners += red ? 1 : 0;
      // The squares are 0.5 wide: 4 pixels; 3 pixels beyond is clear.
      EXPECT_TRUE(screenClose(screenPixel(pixels, Pixel(x), Pixel(y) + 5), {0, 0, 0}))
          << x << ", " << y << " above";
    }
  EXPECT_EQ(corners, 4);
  for (const Nparticlevertexsys::Particle& p : node->particles())
    EXPECT_EQ(std::fabs(p.position[0]), kCorner) << "every particle at a corner";
  EXPECT_TRUE(screenClose(screenPixel(pixels, Pixel(0.0f), Pixel(0.0f)), {0, 0, 0}))
      << "the model itself is not drawn";
}

}  // namespace
}  // namespace orvix::test
