// The effect node base and the black-background effect: the play state on
// the node's clock, the attributes ("StartTime" and "Reset" restart,
// "Pause", the box keys), and the black-background flag over frames with a
// stand-in of the level configuration that reads it as the level's collect
// step does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/level_config_standin.h"

namespace orvix::test {
namespace {

using orvix::engine::BlackBackGround;
using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Nsebase;
using orvix::kernel::AttribValue;
using orvix::kernel::AttribVec3;
using orvix::utils::AutoRef;

// Counts the collects that reach it.
class CountedNode : public Node {
 public:
  int collects = 0;
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector*) override {
    ++collects;
  }
};

template <class T>
AutoRef<T> make(const char* className) {
  AutoRef<T> node(q5Kernel_CreateObject(className));
  EXPECT_TRUE(node) << className;
  if (node) node->setCullDistance(-1.0f);  // no distance culling in these passes
  return node;
}

AttribVec3 vec3(float x, float y, float z) {
  AttribVec3 out;
  out.v[0] = x;
  out.v[1] = y;
  out.v[2] = z;
  return out;
}

class EffectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEffectClasses();
    orvix::engine::registerEngineObjectTypes();
    auto* table = &Node::Node_ScriptInterface::instance();
    q5Kernel_RegisterObjectType("CountedNode", &orvix::engine::createEngineObject<CountedNode>,
                                &orvix::engine::destroyEngineObject<CountedNode>, table);
    q5Kernel_RegisterObjectType("LevelConfigStandIn",
                                &orvix::engine::createEngineObject<LevelConfigStandIn>,
                                &orvix::engine::destroyEngineObject<LevelConfigStandIn>,
                                &Group::Group_ScriptInterface::instance());
  }
  void TearDown() override {
    orvix::engine::lowerBlackBackground();
    Node::clearUpdateLists();
  }
  // An effect with its start time and duration, in the update set.
  AutoRef<BlackBackGround> effect(float start, float duration) {
    auto node = make<BlackBackGround>("BlackBackGround");
    q5Kernel_SetObjectAttrib(node.get(), "StartTime", AttribValue(start));
    q5Kernel_SetObjectAttrib(node.get(), "Duration", AttribValue(duration));
    node->setUpdateEnabled(true);
    return node;
  }
  // One frame: the update pass by dt seconds, then the visibility pass.
  void frame(Node& root, float dt) {
    ++orvix::glrender::g_FrameTick;
    Node::updateAll(dt);
    collector.reset();
    root.cullAndCollect(nullptr, &collector);
  }

  orvix::engine::RenderCollector collector;
};

// The clock after each step against the state it gives: waiting before the
// start, playing until strictly past the duration (0.01 or less: no end),
// finished after; a jump past the end never plays.
TEST_F(EffectTest, ThePlayStateFollowsTheClock) {
  struct Step {
    float dt;
    uint8_t state;
  };
  struct Case {
    const char* what;
    float start, duration;
    std::vector<Step> steps;
  };
  const uint8_t W = Nsebase::kWaiting, P = Nsebase::kPlaying, F = Nsebase::kFinished;
  const Case cases[] = {
      {"start 0, duration 0", 0, 0, {{0.016f, P}, {1000, P}}},
      {"duration 0.01", 0, 0.01f, {{0.5f, P}, {500, P}}},
      {"start 2, duration 3", 2, 3, {{1, W}, {1, P}, {3, P}, {0.5f, F}, {10, F}}},
      {"a jump past the end", 1, 1, {{0.5f, W}, {5, F}}},
  };
  for (const Case& c : cases) {
    auto node = effect(c.start, c.duration);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      node->update(0, c.steps[i].dt);
      EXPECT_EQ(node->playState(), c.steps[i].state) << c.what << ", step " << i;
      EXPECT_EQ(node->needsUpdate(), c.steps[i].state != F) << c.what << ", step " << i;
    }
  }
}

TEST_F(EffectTest, StartTimeAndResetRestartPauseIsAFlagAndTheBoxIsFixed) {
  auto node = effect(0, 0);
  node->update(0, 1.0f);
  ASSERT_EQ(node->playState(), Nsebase::kPlaying);
  q5Kernel_SetObjectAttrib(node.get(), "StartTime", AttribValue(0.5f));
  EXPECT_EQ(node->playState(), Nsebase::kWaiting);
  EXPECT_FLOAT_EQ(node->getNodeTime(), 0.0f);
  node->update(0, 1.0f);
  ASSERT_EQ(node->playState(), Nsebase::kPlaying);

  AttribValue value;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "Reset", value));
  EXPECT_EQ(*value.get<int32_t>(), 1);
  q5Kernel_SetObjectAttrib(node.get(), "Reset", AttribValue(int32_t{0}));
  EXPECT_EQ(node->playState(), Nsebase::kWaiting);
  EXPECT_FLOAT_EQ(node->getNodeTime(), 0.0f);

  for (const auto& [set, read] : {std::pair{5, 1}, {0, 0}, {-1, 1}}) {
    q5Kernel_SetObjectAttrib(node.get(), "Pause", AttribValue(int32_t{set}));
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "Pause", value));
    EXPECT_EQ(*value.get<int32_t>(), read) << set;
  }

  // The box: half the width round the centre, whatever the children hold.
  auto child = make<CountedNode>("CountedNode");
  node->append(AutoRef<Node>(child.get()));
  q5Kernel_SetObjectAttrib(node.get(), "AABBWidth", AttribValue(vec3(4, 2, 6)));
  q5Kernel_SetObjectAttrib(node.get(), "AABBCenter", AttribValue(vec3(1, -1, 3)));
  ++orvix::glrender::g_FrameTick;  // boxes are refreshed once per frame tick
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "AABBWidth", value));
  const AttribVec3 width = *value.get<AttribVec3>();
  EXPECT_FLOAT_EQ(width.v[0], 4.0f);
  EXPECT_FLOAT_EQ(width.v[1], 2.0f);
  EXPECT_FLOAT_EQ(width.v[2], 6.0f);
  const orvix::engine::Box& box = node->getBoundingBox(true);
  const float centre[3] = {1, -1, 3}, half[3] = {2, 1, 3};
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_FLOAT_EQ(box.center[axis], centre[axis]);
    EXPECT_FLOAT_EQ(box.extent[axis], half[axis]);
  }
  // "Skin" and "Skin2" mark the material to be made again.
  q5Kernel_SetObjectAttrib(node.get(), "Skin2", AttribValue(std::string("Skin2:x")));
  EXPECT_TRUE(node->materialChanged());
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "Skin2", value));
  EXPECT_EQ(*value.get<std::string>(), "Skin2:x");
}

// The level (a stand-in with a child) after the effects in the tree: hidden
// in every frame in which a playing black background was visited, drawn
// again in the first frame without one. What lies under the effect is
// never drawn.
TEST_F(EffectTest, APlayingBlackBackgroundHidesTheLevelFrameByFrame) {
  auto root = make<Group>("Group");
  auto first = effect(1.0f, 2.0f);
  auto second = effect(0.0f, 0.0f);
  second->setShow(0);
  auto under = make<CountedNode>("CountedNode");
  first->append(AutoRef<Node>(under.get()));
  auto level = make<LevelConfigStandIn>("LevelConfigStandIn");
  auto scenery = make<CountedNode>("CountedNode");
  level->append(AutoRef<Node>(scenery.get()));
  for (Node* node : {static_cast<Node*>(first.get()), static_cast<Node*>(second.get()),
                     static_cast<Node*>(level.get())})
    root->append(AutoRef<Node>(node));
  // An appended node takes its parent's updating switch: the scene updates.
  root->setUpdateEnabled(true);

  struct Frame {
    const char* what;
    float dt;
    int secondShown;
    bool levelDrawn;
  };
  const Frame frames[] = {
      {"before the start", 0.5f, 0, true},
      {"playing", 0.6f, 0, false},
      {"still playing", 1.0f, 0, false},
      {"two playing", 0.1f, 1, false},
      {"the first finished, the second hidden", 1.0f, 0, true},
      {"the second shown again", 0.1f, 1, false},
      {"the second hidden again", 0.1f, 0, true},
  };
  for (const Frame& f : frames) {
    second->setShow(f.secondShown);
    const int before = scenery->collects;
    frame(*root, f.dt);
    EXPECT_EQ(scenery->collects - before, f.levelDrawn ? 1 : 0) << f.what;
    EXPECT_EQ(level->collects, static_cast<int>(&f - frames) + 1) << f.what;
    EXPECT_FALSE(orvix::engine::isBlackBackgroundRaised()) << f.what;
  }
  EXPECT_EQ(under->collects, 0);
}

// The level before the effect in the tree: the flag raised after the
// level's collect hides the level in the next frame's collect, and the
// frame after the effect's last visit draws it again.
TEST_F(EffectTest, ALevelCollectedBeforeTheEffectIsHiddenInTheNextFrame) {
  auto root = make<Group>("Group");
  auto level = make<LevelConfigStandIn>("LevelConfigStandIn");
  auto scenery = make<CountedNode>("CountedNode");
  level->append(AutoRef<Node>(scenery.get()));
  auto black = effect(0.0f, 1.5f);
  root->append(AutoRef<Node>(level.get()));
  root->append(AutoRef<Node>(black.get()));
  root->setUpdateEnabled(true);
  const bool drawn[] = {true, false, false, true};  // the effect ends in frame 3
  for (size_t i = 0; i < std::size(drawn); ++i) {
    const int before = scenery->collects;
    frame(*root, 0.6f);
    EXPECT_EQ(scenery->collects - before, drawn[i] ? 1 : 0) << "frame " << i;
  }
}

}  // namespace
}  // namespace orvix::test
