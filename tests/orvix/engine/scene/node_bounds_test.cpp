// Node boxes refreshed once per frame tick, distances and the sort key.
#include <cstdint>
#include <limits>

#include "orvix/engine/tree_limits.h"
#include "orvix/kernel/attrib_value.h"
#include "scene_fixture.h"
#include "support/non_finite_cases.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;

// Builds a box from its centre and its half-extents, so boxOf(1, 0, 0, 1, 2, 3) spans 0 to 2 on x.
Box boxOf(float cx, float cy, float cz, float ex, float ey, float ez) {
  Box box;
  box.center[0] = cx, box.center[1] = cy, box.center[2] = cz;
  box.extent[0] = ex, box.extent[1] = ey, box.extent[2] = ez;
  return box;
}

class NodeBoundsTest : public SceneTest {};

TEST_F(NodeBoundsTest, DirtyBoxIsRecomputedAtMostOncePerTick) {
  auto node = makeDrawable();
  node->testBox = boxOf(0, 0, 0, 1, 2, 3);
  // With boundsFinal false, a recompute leaves the node dirty. The second call with true would
  // therefore run updateBounds again if the frame tick did not hold it back, which is why the
  // count stays at 1.
  node->boundsFinal = false;
  node->getBoundingBox(true);
  node->getBoundingBox(true);
  node->getBoundingBox(false);
  EXPECT_EQ(node->count("updateBounds"), 1);
  EXPECT_TRUE(node->isBoundsDirty());
  // A new tick permits another recompute, but the call with false still does none: it returns the
  // stored box even though the node is dirty. The later call with true, on the same tick, is the
  // one that raises the count to 2 and, with boundsFinal set, clears the dirty state.
  orvix::glrender::g_FrameTick = 2;
  node->getBoundingBox(false);
  EXPECT_EQ(node->count("updateBounds"), 1);
  node->boundsFinal = true;
  node->getBoundingBox(true);
  EXPECT_EQ(node->count("updateBounds"), 2);
  EXPECT_FALSE(node->isBoundsDirty());
  // The scale is the largest of the three extents, here 3 out of 1, 2 and 3.
  EXPECT_FLOAT_EQ(node->getMaxScale(), 3.0f);
}

TEST_F(NodeBoundsTest, CleaningAChildDirtiesEveryAncestor) {
  GroupRef root = makeGroup(), middle = makeGroup();
  NodeRef leaf = make("Node");
  root->append(middle);
  middle->append(leaf);
  // The nodes are cleaned from the top down on purpose. Cleaning middle dirties root, and cleaning
  // leaf dirties both again; in the reverse order root would be cleaned last and end up clean.
  root->setBoundsDirty(false);
  middle->setBoundsDirty(false);
  leaf->setBoundsDirty(false);
  EXPECT_FALSE(leaf->isBoundsDirty());
  EXPECT_TRUE(middle->isBoundsDirty());
  EXPECT_TRUE(root->isBoundsDirty());
}

TEST_F(NodeBoundsTest, MaxScaleAndDistances) {
  struct Case {
    Box box;
    float cullDistance;
    bool forceDefault;
    float expectedCull;
  };
  const float configured = orvix::engine::getConfiguredCullDistance();
  // A distance of zero, or one as small as 0.00005, counts as unset and gives the configured
  // distance times a factor taken from the box: its largest extent, 3 in the second row, or 10
  // when the box has no extent. Other values, -1 included, come back unchanged unless forceDefault
  // is true, which discards the 7.
  const Case cases[] = {
      {boxOf(0, 0, 0, 0, 0, 0), 0.0f, false, configured * 10},
      {boxOf(0, 0, 0, 0.00005f, 3, 0), 0.0f, false, configured * 3},
      {boxOf(0, 0, 0, 0, 0, 0), -1.0f, false, -1.0f},
      {boxOf(0, 0, 0, 0, 0, 0), 0.00005f, false, configured * 10},
      {boxOf(0, 0, 0, 0, 0, 0), 7.0f, false, 7.0f},
      {boxOf(0, 0, 0, 0, 0, 0), 7.0f, true, configured * 10},
  };
  for (const Case& c : cases) {
    auto node = makeDrawable();
    node->testBox = c.box;
    // Refreshes the box first, because the default distance depends on its extents.
    node->getBoundingBox(true);
    node->setCullDistance(c.cullDistance);
    EXPECT_FLOAT_EQ(node->getCullDistance(c.forceDefault), c.expectedCull);
  }
}

// "CullDistance" as scene files and scripts set it: a value that is no
// number would leave the node neither culled nor faded right.
TEST_F(NodeBoundsTest, ACullDistanceThatIsNotFiniteIsRefused) {
  auto node = makeDrawable();
  node->setCullDistance(7.0f);
  for (const char* bad : kNonFiniteTexts) {
    log_.clear();
    // A refused value still returns true, so callers cannot detect the refusal from the result;
    // only the kept 7 and the Error line show it.
    EXPECT_TRUE(q5Kernel_SetObjectAttrib(node.get(), "CullDistance",
                                         orvix::kernel::AttribValue(NonFiniteValue(bad))))
        << bad;
    EXPECT_FLOAT_EQ(node->attribCullDistance(), 7.0f) << bad;
    ASSERT_EQ(log_.errorMessages().size(), 1u) << bad;
    EXPECT_EQ(log_.errorMessages()[0].rfind("[Node::setAttribCullDistance] refused (", 0), 0u);
  }
  // Negative but finite, so it is accepted: the refusal concerns non-finite values and not the
  // sign.
  EXPECT_TRUE(
      q5Kernel_SetObjectAttrib(node.get(), "CullDistance", orvix::kernel::AttribValue(-1.0f)));
  EXPECT_FLOAT_EQ(node->attribCullDistance(), -1.0f);
}

TEST_F(NodeBoundsTest, WorldBoxTakesTheCornersThroughTheMatrix) {
  auto node = makeDrawable();
  node->testBox = boxOf(1, 0, 0, 1, 2, 3);
  orvix::math::Matrix44f world;
  world.MakeTranslation(10, 20, 30);
  // The translation moves the centre from 1 to 11 on x and leaves the half-extents as they were.
  node->setMatrices(world, world, false);
  Box out;
  node->getWorldBox(out, true);
  EXPECT_FLOAT_EQ(out.center[0], 11.0f);
  EXPECT_FLOAT_EQ(out.center[1], 20.0f);
  EXPECT_FLOAT_EQ(out.extent[2], 3.0f);
}

// The distance term is clamped and the key computed in 64 bits: a node far
// from the eye, or a large priority, gives the nearest representable key
// instead of an undefined conversion or a wrapped sum.
TEST_F(NodeBoundsTest, SortKeyByDistanceStaysInRange) {
  struct Case {
    float x;
    int32_t priority;
    int32_t key;
  };
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // The first three rows fit 4096 * (1 - d * d / (500 * 500)) + priority: 4096 + 10 at the eye, 0
  // + 10 at 500 and -12288 + 10 at 1000. The square of 1.0e30 exceeds the float range and must end
  // at -kMax; 4096 + kMax must stop at kMax.
  const Case cases[] = {
      {0, 10, 4106}, {500, 10, 10}, {1000, 10, -12278}, {1.0e30f, 0, -kMax}, {0, kMax, kMax},
  };
  // With the eye at the origin, the x of each case is also its distance.
  orvix::glrender::g_CurrentEyePosition = {0, 0, 0};
  for (const Case& c : cases) {
    NodeRef node = make("Node");
    orvix::math::Matrix44f world;
    world.MakeTranslation(c.x, 0, 0);
    node->setMatrices(world, world, false);
    node->setAttribPriority(c.priority);
    // Runs after the matrices and the priority are set, since the key combines both.
    node->updateSortKey();
    EXPECT_EQ(node->getSortKey(), c.key) << "x " << c.x;
  }
}

}  // namespace
}  // namespace orvix::test
