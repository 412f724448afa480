// Node colours: effective colour, clamping and the shared colour callback.
#include "orvix/engine/render_callback.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Color4;
using orvix::engine::DefaultNodeColorCallback;

// One row of the colour table: effective is the product of nodeColor and color with fade applied
// to alpha, limited to 0 through 1. The callback flag follows that result and not the inputs, so a
// node colour of 2 clamps to white and needs no callback, while -0.5 clamps to 0 and does.
struct ColorCase {
  const char* label;
  Color4 nodeColor;
  Color4 color;
  float fade;
  Color4 effective;
  bool callback;
};

class NodeColorTest : public SceneTest {};

TEST_F(NodeColorTest, EffectiveColourAndCallbackFollowTheTable) {
  const ColorCase cases[] = {
      {"white", {1, 1, 1, 1}, {1, 1, 1, 1}, 1.0f, {1, 1, 1, 1}, false},
      {"bright clamps to white", {2, 2, 2, 1}, {1, 1, 1, 1}, 1.0f, {1, 1, 1, 1}, false},
      {"faded alpha", {1, 1, 1, 1}, {1, 1, 1, 1}, 0.5f, {1, 1, 1, 0.5f}, true},
      {"negative clamps to zero", {-0.5f, 1, 1, 1}, {1, 1, 1, 1}, 1.0f, {0, 1, 1, 1}, true},
      {"product of both", {0.5f, 1, 1, 1}, {1, 0.5f, 1, 1}, 1.0f, {0.5f, 0.5f, 1, 1}, true},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row gets a new node, so a callback attached by an earlier row cannot satisfy a later
    // one.
    NodeRef node = make("Node");
    node->setFadeFactor(c.fade);
    node->setColor(c.color);
    node->setNodeColor(c.nodeColor);
    EXPECT_EQ(node->getEffectiveColor(), c.effective);
    EXPECT_EQ(node->findRenderCallback("nodecolor") != nullptr, c.callback);
  }
}

TEST_F(NodeColorTest, BackToWhiteDetachesTheSharedCallbackOnly) {
  // Carries the same name as the shared callback, so a lookup by name finds either one and only
  // the address tells them apart. It is declared before the node that receives its pointer and
  // therefore outlives that local reference.
  struct OtherColorCallback : orvix::engine::RenderCallback {
    const char* name() const override { return "nodecolor"; }
  } other;
  NodeRef tinted = make("Node");
  tinted->setNodeAlpha(0.5f);
  ASSERT_EQ(tinted->findRenderCallback("nodecolor"), &DefaultNodeColorCallback::instance());
  tinted->setNodeAlpha(1.0f);
  EXPECT_EQ(tinted->findRenderCallback("nodecolor"), nullptr);

  NodeRef foreign = make("Node");
  foreign->addRenderCallback(&other);
  // White detaches the shared instance by identity; removing by name would take this callback away
  // too.
  foreign->setNodeColor({1, 1, 1, 1});
  EXPECT_EQ(foreign->findRenderCallback("nodecolor"), &other);
}

TEST_F(NodeColorTest, GroupColourReachesChildrenAndOverridesTheirOwn) {
  GroupRef group = makeGroup();
  NodeRef child = make("Node");
  group->append(child);
  child->setColor({0.2f, 0.2f, 0.2f, 1});
  // The group's colour replaces the child's 0.2 instead of multiplying with it: the child's red
  // becomes 0.5, not 0.1.
  group->setNodeColorRGB(0.5f, 1, 1);
  EXPECT_EQ(child->getColor(), Color4(0.5f, 1, 1, 1));
  EXPECT_EQ(child->getEffectiveColor(), Color4(0.5f, 1, 1, 1));
  EXPECT_NE(child->findRenderCallback("nodecolor"), nullptr);
  // Returning the group to white also reaches the child, whose callback goes although the child
  // itself was not touched.
  group->setNodeColorRGB(1, 1, 1);
  EXPECT_EQ(child->findRenderCallback("nodecolor"), nullptr);
}

}  // namespace
}  // namespace orvix::test
