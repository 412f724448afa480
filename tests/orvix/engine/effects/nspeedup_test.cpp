// The speed-up effect against the engine's view: collected while playing
// it scales the next frame's update step once (the view takes the factor
// and sets it back, so it is never applied twice); out of view, waiting,
// finished or removed, the next frame runs at normal speed; factors that
// would stop or reverse the clocks are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "orvix/engine/effects/nspeedup.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "polygon_fx_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::NSpeedUp;
using orvix::kernel::AttribValue;
using orvix::utils::AutoRef;

// The view's frame with the draw replaced by a collect step of the test.
class SpeedView : public orvix::engine::View {
 public:
  std::function<void()> expose;
  void onExpose() override {
    if (expose) expose();
  }
};

// Records the update steps the view hands it.
class StepProbe : public orvix::engine::Node {
 public:
  std::vector<float> steps;
  bool needsUpdate() override { return true; }
  void update(uint32_t tick, float dt) override {
    steps.push_back(dt);
    Node::update(tick, dt);
  }
};

class NSpeedUpTest : public PolygonFxTest {
 protected:
  static void SetUpTestSuite() {
    PolygonFxTest::SetUpTestSuite();
    q5Kernel_RegisterObjectType("SpeedStepProbe", &orvix::engine::createEngineObject<StepProbe>,
                                &orvix::engine::destroyEngineObject<StepProbe>,
                                &orvix::engine::Node::Node_ScriptInterface::instance());
  }
  void SetUp() override {
    PolygonFxTest::SetUp();
    probe = make<StepProbe>("SpeedStepProbe");
    probe->setUpdateEnabled(true);
    view.onActive(true);
    q5Kernel_UpdateFrame();  // the clock's last tick is the fixed one
    orvix::glrender::g_TimeScale = 1.0f;
  }
  void TearDown() override {
    view.expose = nullptr;
    orvix::glrender::g_TimeScale = 1.0f;
    PolygonFxTest::TearDown();
  }
  // One 40 ms frame of the view, collecting the node when given; the step
  // the probe was updated with.
  float frame(NSpeedUp* collected) {
    view.expose = [collected, this] {
      if (collected != nullptr) collected->collectRenderDatas(nullptr, &collector);
    };
    fixedTick() += 40;
    probe->steps.clear();
    view.onIdle();
    EXPECT_EQ(probe->steps.size(), 1u);
    return probe->steps.empty() ? -1.0f : probe->steps[0];
  }
  AutoRef<NSpeedUp> speedUp(float factor) {
    auto node = playing<NSpeedUp>("NSpeedUp", "");
    set(node.get(), "Speedup", AttribValue(factor));
    return node;
  }

  SpeedView view;
  AutoRef<StepProbe> probe;
};

TEST_F(NSpeedUpTest, APlayingNodeInViewScalesTheNextStepOnce) {
  auto node = speedUp(0.25f);
  EXPECT_FLOAT_EQ(frame(node.get()), 0.04f) << "collected after this frame's update";
  EXPECT_FLOAT_EQ(frame(nullptr), 0.01f) << "a quarter, not a sixteenth";
  EXPECT_FLOAT_EQ(frame(nullptr), 0.04f) << "out of view: normal speed";
  EXPECT_FLOAT_EQ(frame(node.get()), 0.04f);
  EXPECT_FLOAT_EQ(frame(node.get()), 0.01f);
  EXPECT_FLOAT_EQ(frame(node.get()), 0.01f) << "each frame it is collected";
}

// (what happened to the node, collected) → the next frame's step.
TEST_F(NSpeedUpTest, WaitingFinishedOrRemovedNodesRunTheNextFrameAtNormalSpeed) {
  struct Case {
    const char* what;
    std::function<void(AutoRef<NSpeedUp>&)> change;
  };
  const Case cases[] = {
      {"waiting", [](AutoRef<NSpeedUp>& n) { set(n.get(), "StartTime", AttribValue(9.0f)); }},
      {"finished",
       [](AutoRef<NSpeedUp>& n) {
         set(n.get(), "Duration", AttribValue(1.0f));
         n->update(0, 2.0f);
         ASSERT_EQ(n->playState(), NSpeedUp::kFinished);
       }},
      {"removed", [](AutoRef<NSpeedUp>& n) { n = nullptr; }},
  };
  for (const Case& c : cases) {
    auto node = speedUp(0.5f);
    frame(node.get());
    orvix::glrender::g_TimeScale = 0.5f;  // as if collected again
    c.change(node);
    EXPECT_FLOAT_EQ(frame(node.get()), node ? 0.02f : 0.04f) << c.what << ": this frame";
    EXPECT_FLOAT_EQ(frame(nullptr), 0.04f) << c.what << ": the next";
  }
}

// Factors that are not finite or not above 0 keep the old one, each with
// an Info line naming the node.
TEST_F(NSpeedUpTest, FactorsThatStopOrReverseTheClocksAreRefused) {
  auto node = speedUp(0.25f);
  const float inf = std::numeric_limits<float>::infinity();
  for (const float refused : {0.0f, -1.0f, -0.0f, inf, std::nanf("")}) {
    log_.clear();
    set(node.get(), "Speedup", AttribValue(refused));
    EXPECT_FLOAT_EQ(node->getSpeedup(), 0.25f) << refused;
    EXPECT_TRUE(log_.contains("[NSpeedUp::setSpeedup]")) << refused;
  }
  set(node.get(), "Speedup", AttribValue(3.0f));
  EXPECT_FLOAT_EQ(node->getSpeedup(), 3.0f);
}

}  // namespace
}  // namespace orvix::test
