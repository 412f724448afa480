// Picking through transform nodes: rays carried into local space find the
// boxes a world-space pick would find, at the same distances, scaled and
// nested nodes included.
#include <cmath>

#include "orvix/engine/ntransform.h"
#include "scene_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::Ntransform;
using orvix::engine::PickQuery;
using orvix::math::Matrix44f;
using PickTransformRef = orvix::utils::AutoRef<Ntransform>;

Matrix44f pickPlacement(float x, float scale, bool turned) {
  return productOf(translationMatrix(x, 0, 0),
                   turned ? rotationMatrix(1.5707963f, 0, 0, 1) : scaleMatrix(scale, scale, scale));
}

struct PickRayCase {
  const char* label;
  float ray[7];
  float turnedDistance;  // unit box at (10, 0, 0): [9, 11] on x; -1 for a miss
  float scaledDistance;  // doubled box at (10, 0, 0): [8, 12] on x
};

// clang-format off
const PickRayCase kPickRayCases[] = {
    {"origin on the plane x = 0",        {0, 0, 0, 1, 0, 0, 0},     9, 8},
    {"from behind the plane",            {-5, 0, 0, 1, 0, 0, 0},   14, 13},
    {"long direction, bounded",          {-5, 0, 0, 2, 0, 0, 20},  14, 13},
    {"segment reaches only the larger",  {0, 0, 0, 1, 0, 0, 8.5f}, -1, 8},
    {"segment short of both",            {0, 0, 0, 1, 0, 0, 7.9f}, -1, -1},
    {"along z",                          {10, 0, -5, 0, 0, 1, 0},   4, 3},
    {"down y, long direction",           {10, 5, 0, 0, -3, 0, 0},   4, 3},
    {"passes beside",                    {0, 5, 0, 1, 0, 0, 0},    -1, -1},
    {"no direction",                     {10, 0, 0, 0, 0, 0, 0},   -1, -1},
    {"points away",                      {20, 0, 0, 1, 0, 0, 0},   -1, -1},
    {"starts inside, bounded",           {10, 0, 0, 1, 0, 0, 4},    1, 2},
};
// clang-format on

class NtransformPickTest : public SceneTest {
 protected:
  // Distances of all hits, checked to be one per node of the chain. Each
  // pick runs in a frame of its own, as boxes are refreshed once a frame.
  static void expectHits(Node* top, const float (&ray)[7], float distance, size_t chain) {
    ++orvix::glrender::g_FrameTick;
    PickQuery query;
    std::copy(std::begin(ray), std::end(ray), query.ray);
    top->pickRay(query);
    if (distance < 0) {
      EXPECT_TRUE(query.hits.empty());
      return;
    }
    ASSERT_EQ(query.hits.size(), chain);
    for (const PickQuery::Hit& hit : query.hits) EXPECT_NEAR(hit.distance, distance, 1e-4f);
  }
  static PickTransformRef transformHolding(const Matrix44f& local) {
    PickTransformRef node = make<Ntransform>("Ntransform");
    auto leaf = makeDrawable();
    leaf->testBox.extent[0] = leaf->testBox.extent[1] = leaf->testBox.extent[2] = 1.0f;
    node->setMatrix(local.data());
    node->append(leaf);
    return node;
  }
  // The same box placed in world space, under a plain group.
  static GroupRef worldGroupHolding(const Matrix44f& local) {
    GroupRef group = makeGroup();
    auto leaf = makeDrawable();
    leaf->testBox.extent[0] = leaf->testBox.extent[1] = leaf->testBox.extent[2] = 1.0f;
    leaf->testBox = leaf->testBox.transformed(local);
    group->append(leaf);
    return group;
  }
};

TEST_F(NtransformPickTest, LocalPicksFindWhatWorldPicksFind) {
  const Matrix44f turned = pickPlacement(10, 1, true), scaled = pickPlacement(10, 2, false);
  PickTransformRef turnedNode = transformHolding(turned), scaledNode = transformHolding(scaled);
  GroupRef turnedWorld = worldGroupHolding(turned), scaledWorld = worldGroupHolding(scaled);
  // The same doubled box two levels down: (5, 0, 0), then (5, 0, 0) and twice the size.
  PickTransformRef outer = make<Ntransform>("Ntransform");
  outer->setMatrix(pickPlacement(5, 1, false).data());
  outer->append(transformHolding(pickPlacement(5, 2, false)));
  for (const PickRayCase& c : kPickRayCases) {
    SCOPED_TRACE(c.label);
    expectHits(turnedWorld.get(), c.ray, c.turnedDistance, 2);
    expectHits(turnedNode.get(), c.ray, c.turnedDistance, 2);
    expectHits(scaledWorld.get(), c.ray, c.scaledDistance, 2);
    expectHits(scaledNode.get(), c.ray, c.scaledDistance, 2);
    expectHits(outer.get(), c.ray, c.scaledDistance, 3);
  }
}

// The node's own hit comes before its children's, and all follow the hits
// the query already held.
TEST_F(NtransformPickTest, HitsFollowTheQuerysOwnInTreeOrder) {
  PickTransformRef node = transformHolding(pickPlacement(10, 1, true));
  PickQuery query;
  NodeRef earlier = make("Node");
  query.hits.push_back({orvix::kernel::AutorefObject(earlier.get()), 0.5f});
  const float ray[7] = {-5, 0, 0, 1, 0, 0, 0};
  std::copy(std::begin(ray), std::end(ray), query.ray);
  ++orvix::glrender::g_FrameTick;
  node->pickRay(query);
  ASSERT_EQ(query.hits.size(), 3u);
  EXPECT_EQ(query.hits[0].node.get(), static_cast<orvix::kernel::q5Object*>(earlier.get()));
  EXPECT_EQ(query.hits[1].node.get(), static_cast<orvix::kernel::q5Object*>(node.get()));
  EXPECT_EQ(query.hits[2].node.get(),
            static_cast<orvix::kernel::q5Object*>(node->children()[0].get()));
  EXPECT_FLOAT_EQ(query.ray[0], -5.0f);  // the caller's ray is left as it was
}

}  // namespace
}  // namespace orvix::test
