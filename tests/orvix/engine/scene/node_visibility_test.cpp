// The node's visibility pass: which nodes reach collection by layer mask,
// show switch, culling and loading, and the distance fade.
#include <gtest/gtest.h>

#include <string>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::PassCamera;
using orvix::engine::RenderCollector;

// A drawable that counts its collections and may refuse to load.
class VisibilityNode : public TestDrawable {
 public:
  int collects = 0;
  bool loads = true;
  // Neither argument is used, so a test may pass a null device to cullAndCollect.
  void collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector*) override {
    ++collects;
  }
  bool load(orvix::glrender::IRenderDevice* device, const char* file) override {
    // The base call comes first and its result is dropped, so a refused load still enters the
    // record that count() reads.
    TestDrawable::load(device, file);
    return loads;
  }
};

class NodeVisibilityTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // This matrix is global, so without the reset a value left by another test would carry over
    // into this one.
    orvix::glrender::g_CurrentViewMatrix.identity();
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    collector._mainCamera = &camera;
    // The frustum's part is the collector's own test; here the distance decides.
    collector._cullFlags = RenderCollector::kCullNoFrustum;
  }
  // The node at distance 30 ahead with the cull distance given.
  static void place(VisibilityNode& node, float cullDistance) {
    // The camera sits at the origin looking down -z, which puts this node 30 units in front of it.
    // The margin is the cull distance less 30: 100 leaves 70, while 20 leaves -10 and the node is
    // culled.
    orvix::math::Matrix44f world;
    world.MakeTranslation(0, 0, -30);
    node.setMatrices(world, world, false);
    node.setCullDistance(cullDistance);
  }

  PassCamera camera;
  RenderCollector collector;
};

TEST_F(NodeVisibilityTest, LayerMaskShowCullingAndLoading) {
  struct Case {
    const char* label;
    uint32_t layerMask;
    uint32_t reflection;  // the node's Reflection flag
    int show;
    float cullDistance;
    bool loads;
    bool collected;
  };
  const Case cases[] = {
      {"main pass", 0, 0, 1, 100, true, true},
      {"reflection pass, reflecting node", 1, 1, 1, 100, true, true},
      {"reflection pass, other node", 1, 0, 1, 100, true, false},
      {"hidden", 0, 0, 0, 100, true, false},
      {"beyond its cull distance", 0, 0, 1, 20, true, false},
      {"load fails", 0, 0, 1, 100, false, false},
  };
  for (const Case& c : cases) {
    VisibilityNode node;
    place(node, c.cullDistance);
    node.setAttribReflection(static_cast<int32_t>(c.reflection));
    node.setShow(c.show);
    node.loads = c.loads;
    node.setResourceName("thing.tst");
    // The collector is shared by the rows, so the mask has to be written each time; the node is
    // new and its counters start at 0.
    collector._layerMask = c.layerMask;
    node.cullAndCollect(nullptr, &collector);
    EXPECT_EQ(node.collects, c.collected ? 1 : 0) << c.label;
    // Expects the node to be loaded exactly when a load was recorded and allowed to succeed. A
    // culled node records none and a refused one records a failure, so both must report not
    // loaded.
    EXPECT_EQ(node.isLoaded(), c.loads && node.count("load thing.tst") > 0) << c.label;
  }
}

TEST_F(NodeVisibilityTest, LoadIsRetriedOnTheNextVisit) {
  VisibilityNode node;
  place(node, 100);
  node.loads = false;
  node.cullAndCollect(nullptr, &collector);
  node.loads = true;
  node.cullAndCollect(nullptr, &collector);
  // No resource name is set here, and the record then reads "load -". Both visits try the load,
  // but the refused first one stops before collection, hence two loads and one collect.
  EXPECT_EQ(node.count("load -"), 2);
  EXPECT_EQ(node.collects, 1);
}

TEST_F(NodeVisibilityTest, FadeOverTheLastFiveUnits) {
  struct Case {
    const char* label;
    float startFade;
    float margin;
    float fade;
  };
  // The target fade is margin / 5, capped at 1. A step from 0.6 to 3.04 / 5 = 0.608 is too small
  // and is dropped, while 3.06 / 5 = 0.612 is taken. A target of exactly 1 is exempt: 0.995 moves
  // to 1 although the step is just 0.005, so a node cannot stay slightly transparent.
  const Case cases[] = {
      {"half way", 1.0f, 2.5f, 0.5f},
      {"no distance culling", 0.3f, 10000.0f, 1.0f},
      {"small change kept", 0.6f, 3.04f, 0.6f},
      {"larger change taken", 0.6f, 3.06f, 0.612f},
      {"nearly inside, from 1", 1.0f, 4.999f, 1.0f},
      {"nearly inside, from 0.9", 0.9f, 4.999f, 0.9998f},
      {"snaps back", 0.995f, 5.0f, 1.0f},
  };
  for (const Case& c : cases) {
    VisibilityNode node;
    node.setFadeFactor(c.startFade);
    node.applyDistanceFade(c.margin);
    EXPECT_FLOAT_EQ(node.getFadeFactor(), c.fade) << c.label;
    EXPECT_FLOAT_EQ(node.getEffectiveColor().w, c.fade) << c.label;
  }
}

TEST_F(NodeVisibilityTest, MainPassFadesAndMaskedPassesDoNot) {
  VisibilityNode node;
  place(node, 32.5f);  // margin 2.5
  node.cullAndCollect(nullptr, &collector);
  EXPECT_FLOAT_EQ(node.getFadeFactor(), 0.5f);
  // The flag lets the node through mask 4, and the second collect proves that it got there. Its
  // margin is now 1, which would give a fade of 0.2 if this pass applied it; the 0.5 from the main
  // pass must remain.
  node.setAttribCastShadow(1);
  place(node, 31.0f);
  collector._layerMask = 4;
  node.cullAndCollect(nullptr, &collector);
  EXPECT_EQ(node.collects, 2);
  EXPECT_FLOAT_EQ(node.getFadeFactor(), 0.5f);
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// A collector that counts box tests per node and answers the group's with
// a scripted code.
class BoxSpyCollector : public RenderCollector {
 public:
  const orvix::engine::Node* group = nullptr;
  int groupAnswer = 0;
  int groupTests = 0;
  int nodeTests = 0;
  int cullNode(orvix::engine::Node& node) override {
    ++nodeTests;
    return RenderCollector::cullNode(node);
  }
  int cullBox(const orvix::geometry::Aabb<float>& box, orvix::engine::Node& node) override {
    // Boxes of other nodes get the real test, so the scripted code decides nothing but the group's
    // own box.
    if (&node != group) return RenderCollector::cullBox(box, node);
    ++groupTests;
    return groupAnswer;
  }
};

class GroupVisibilityTest : public SceneTest {};

TEST_F(GroupVisibilityTest, OwnBoxTestedOnlyWithMoreThanOneChild) {
  struct Case {
    const char* label;
    int children;
    int show;
    int answer;
    int groupTests;
    int childTests;
  };
  // Answer 0 means visible, and both 1 and 4 must keep the children from being tested. The
  // one-child row also scripts 1, yet its child is tested, which shows that the group's box was
  // not consulted.
  const Case cases[] = {
      {"no child", 0, 1, 1, 0, 0},
      {"one child", 1, 1, 1, 0, 1},
      {"two children, visible", 2, 1, 0, 1, 2},
      {"two children, outside", 2, 1, 1, 1, 0},
      {"two children, culled by the camera's object", 2, 1, 4, 1, 0},
      {"hidden group", 2, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GroupRef group = makeGroup();
    for (int i = 0; i < c.children; ++i) group->append(NodeRef(makeDrawable().get()));
    group->setShow(c.show);
    PassCamera camera;
    BoxSpyCollector collector;
    collector._mainCamera = &camera;
    collector._cullFlags = RenderCollector::kCullNoFrustum;
    collector.group = group.get();
    collector.groupAnswer = c.answer;
    group->cullAndCollect(nullptr, &collector);
    EXPECT_EQ(collector.groupTests, c.groupTests) << c.label;
    EXPECT_EQ(collector.nodeTests, c.childTests) << c.label;
    // A shown group counts as loaded even in the rows where its box is culled, so its loading must
    // not depend on the box test.
    EXPECT_EQ(group->isLoaded(), c.show != 0) << c.label;
  }
}

}  // namespace
}  // namespace orvix::test
