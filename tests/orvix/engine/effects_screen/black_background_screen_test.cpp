// A black-background effect drawn by the view under Xvfb on the OpenGL
// device: while it plays, the level (a stand-in of the level configuration
// with a red square below it) is not drawn and the cleared background shows
// where the square was, while a blue square outside the level is drawn as
// ever; in the frame after the effect ends the level shows again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/group.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_screen/screen_frames.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "support/colour_quads.h"
#include "support/level_config_standin.h"

namespace orvix::test {
namespace {

using orvix::math::Vector3f;

// The test puts one coloured square below the level node and another beside it, then steps a
// black-background effect through waiting, playing and finished. Each step updates the scene,
// notes the effect's play state and renders, so a state and a picture with the same index belong
// together. The pixels are compared only after the scene and its material have been released. Both
// square classes draw with one shared material, which has to be set before the first render.
constexpr uint32_t kSquareShader = 627;
constexpr ScreenRgb kRed{255, 0, 0};
constexpr ScreenRgb kBlue{0, 0, 255};
constexpr ScreenRgb kCleared{64, 64, 128};

// A reference at namespace scope would hold the material until the program exits, so the test
// drops it by hand before view.clear().
orvix::engine::Skin2::Ref g_squareMaterial;

// An 8 x 8 square of one colour (ABGR) round (x, 0, 0).
template <uint32_t kColour, int kX>
class SquareNode : public orvix::engine::Node {
 public:
  // The extents are half sizes: 4 either side of kX covers the 8 x 8 square that
  // collectRenderDatas builds.
  bool updateBounds() override {
    box().center[0] = static_cast<float>(kX);
    for (float& extent : box().extent) extent = 4.0f;
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    // The quad is built on the first collect and reused afterwards. Its corners already contain
    // kX, so the squares stand apart without a transform of their own.
    if (square_ == nullptr) {
      const float x = static_cast<float>(kX);
      const Vector3f corners[4] = {{x - 4, -4, 0}, {x + 4, -4, 0}, {x + 4, 4, 0}, {x - 4, 4, 0}};
      square_ = ColourQuad(corners, kColour);
    }
    // The batch gets a plain pointer to the quad, which stays owned by this node, so the node has
    // to outlive the rendering of the frame.
    collector->queueSkin2Batch(square_.get(), getWorldMatrix(), *collector->getTransform(),
                               g_squareMaterial.get(), this, 1, 2, 10.0f, kSquareShader, 0,
                               orvix::engine::TextureRef());
  }

 private:
  std::unique_ptr<orvix::engine::RenderDatas> square_;
};
using LevelSquare = SquareNode<0xFF0000FFu, -6>;
using OutsideSquare = SquareNode<0xFFFF0000u, 6>;

TEST(BlackBackgroundScreen, ThePlayingEffectHidesTheLevelAndTheNextFrameShowsItAgain) {
  orvix::engine::registerEffectClasses();
  startScreenEngine();
  registerScreenNode<LevelSquare>("BlackBackgroundLevelSquare");
  registerScreenNode<OutsideSquare>("BlackBackgroundOutsideSquare");
  registerScreenNode<LevelConfigStandIn>("BlackBackgroundLevelConfig");
  orvix::glrender::g_FrameTick = 1;

  ScreenFrameView view;
  orvix::utils::AutoRef<orvix::engine::Group> root(q5Kernel_CreateObject("Group"));
  ASSERT_TRUE(openScreenView(view, root.get()));
  view.getMainCamera().setClearColourValue(0.25f, 0.25f, 0.5f, 1.0f);
  view.getMainCamera().setPerspective(1.0471976f, 1.0f, 0.5f, 100.0f);
  view.getMainCamera().setLookAt({0, 0, 30}, {0, 0, 0}, {0, 1, 0});
  g_squareMaterial = VertexColourSkin2(kSquareShader, false);

  orvix::utils::AutoRef<orvix::engine::BlackBackGround> effect(
      q5Kernel_CreateObject("BlackBackGround"));
  orvix::utils::AutoRef<orvix::engine::Group> level(
      q5Kernel_CreateObject("BlackBackgroundLevelConfig"));
  orvix::utils::AutoRef<orvix::engine::Node> levelSquare(
      q5Kernel_CreateObject("BlackBackgroundLevelSquare"));
  orvix::utils::AutoRef<orvix::engine::Node> outside(
      q5Kernel_CreateObject("BlackBackgroundOutsideSquare"));
  ASSERT_TRUE(effect && level && levelSquare && outside);
  // With a start of 1 and a duration of 1 the effect plays from second 1 to second 2 of its clock.
  q5Kernel_SetObjectAttrib(effect.get(), "StartTime", orvix::kernel::AttribValue(1.0f));
  q5Kernel_SetObjectAttrib(effect.get(), "Duration", orvix::kernel::AttribValue(1.0f));
  effect->setUpdateEnabled(true);
  for (orvix::engine::Node* node :
       {levelSquare.get(), outside.get(), static_cast<orvix::engine::Node*>(effect.get()),
        static_cast<orvix::engine::Node*>(level.get())})
    node->setCullDistance(-1.0f);
  // Only this square hangs below the level node and should vanish with it; the other one goes
  // straight under the root as the control.
  level->append(levelSquare);
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(effect.get()));
  root->append(orvix::utils::AutoRef<orvix::engine::Node>(level.get()));
  root->append(outside);

  // Before the start, playing, then past the end.
  const float steps[] = {0.5f, 0.6f, 1.0f};
  std::vector<uint8_t> states;
  // The clock reaches 0.5, 1.1 and 2.1, which is before the start, inside the playing second and
  // past its end.
  for (const float dt : steps) {
    view.updateScene(++orvix::glrender::g_FrameTick, dt);
    states.push_back(effect->playState());
    view.renderScene(nullptr, nullptr, true);
  }
  view.setRootNode(nullptr);
  effect = nullptr;
  level = nullptr;
  levelSquare = nullptr;
  outside = nullptr;
  root = nullptr;
  g_squareMaterial = nullptr;
  view.clear();
  orvix::engine::lowerBlackBackground();

  // The frame count is asserted before the loop indexes view.frames, and after the teardown,
  // because a failed ASSERT returns from the test at once.
  ASSERT_EQ(view.frames.size(), 3u);
  EXPECT_EQ(states, (std::vector<uint8_t>{orvix::engine::Nsebase::kWaiting,
                                          orvix::engine::Nsebase::kPlaying,
                                          orvix::engine::Nsebase::kFinished}));
  // The level square covers x 13 to 26, the outside square 38 to 51.
  const ScreenRgb levelShown[3] = {kRed, kCleared, kRed};
  // The three samples are the middle of the level square, the middle of the outside square, and a
  // point clear of both that must show the background in every frame.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 20, 32), levelShown[i])) << "frame " << i;
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 44, 32), kBlue)) << "frame " << i;
    EXPECT_TRUE(screenClose(screenPixel(view.frames[i], 32, 58), kCleared)) << "frame " << i;
  }
}

}  // namespace
}  // namespace orvix::test
