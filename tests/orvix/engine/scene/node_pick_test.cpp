// Ray picks against node boxes.
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::PickQuery;

// The ray holds the origin in 0 to 2, the direction in 3 to 5 and the range in 6. The distance is
// compared only when hit is true.
struct RayCase {
  const char* label;
  float ray[7];
  bool hit;
  float distance;
};

class NodePickTest : public SceneTest {};

// The box is centred at the origin with half-extents 1. Unbounded rays
// (range 0) record the distance along the ray in world units, whatever the
// length of the direction.
TEST_F(NodePickTest, RaysGiveHitsWithDistancesInWorldUnits) {
  // From x = -5 the near face at -1 is 4 away, for a direction of length 1, 3 or 8 alike. A range
  // of 3 ends at -2, short of the box. A ray that starts inside reports where it leaves, and the
  // segment from -0.5 to 0.5 crosses no face, so it gives no hit. A zero direction also gives
  // none.
  const RayCase cases[] = {
      {"enters 4 along a segment", {-5, 0, 0, 1, 0, 0, 10}, true, 4.0f},
      {"direction length does not matter", {-5, 0, 0, 3, 0, 0, 10}, true, 4.0f},
      {"starts inside and leaves 2 along", {-1, 0, 0, 1, 0, 0, 10}, true, 2.0f},
      {"lies wholly inside", {-0.5f, 0, 0, 1, 0, 0, 1}, false, 0.0f},
      {"stops short", {-5, 0, 0, 1, 0, 0, 3}, false, 0.0f},
      {"misses beside", {-5, 5, 0, 1, 0, 0, 10}, false, 0.0f},
      {"unbounded enters 4 along", {-5, 0, 0, 1, 0, 0, 0}, true, 4.0f},
      {"unbounded long direction", {-5, 0, 0, 8, 0, 0, 0}, true, 4.0f},
      {"unbounded from inside", {0, 0, 0, 0, 0, -2, 0}, true, 1.0f},
      {"unbounded pointing away", {-5, 0, 0, -1, 0, 0, 0}, false, 0.0f},
      {"no direction", {-5, 0, 0, 0, 0, 0, 0}, false, 0.0f},
  };
  auto node = makeDrawable();
  node->testBox.extent[0] = node->testBox.extent[1] = node->testBox.extent[2] = 1.0f;
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.label);
    // A new query for each row keeps the hit count free of earlier results.
    PickQuery query;
    std::copy(std::begin(c.ray), std::end(c.ray), query.ray);
    node->pickRay(query);
    ASSERT_EQ(query.hits.size(), c.hit ? 1u : 0u);
    if (c.hit) {
      EXPECT_NEAR(query.hits[0].distance, c.distance, 1e-5);
      EXPECT_EQ(query.hits[0].node.get(), static_cast<orvix::kernel::q5Object*>(node.get()));
    }
  }
}

TEST_F(NodePickTest, GroupTestsItselfThenEveryChild) {
  GroupRef group = makeGroup();
  auto first = makeDrawable(), second = makeDrawable();
  first->testBox.extent[0] = first->testBox.extent[1] = first->testBox.extent[2] = 1.0f;
  second->testBox = first->testBox;
  // Moves the near face of the second box to 3 - 1 = 2, which is 7 from the ray's start at -5.
  second->testBox.center[0] = 3.0f;
  group->append(first);
  group->append(second);
  PickQuery query;
  const float ray[7] = {-5, 0, 0, 1, 0, 0, 0};
  std::copy(std::begin(ray), std::end(ray), query.ray);
  group->pickRay(query);
  // The hits are the group, then first, then second. The group's own box encloses both children,
  // so it is entered at -1, also 4 along the ray.
  ASSERT_EQ(query.hits.size(), 3u);
  EXPECT_EQ(query.hits[0].node.get(), static_cast<orvix::kernel::q5Object*>(group.get()));
  EXPECT_NEAR(query.hits[0].distance, 4.0f, 1e-5);
  EXPECT_NEAR(query.hits[2].distance, 7.0f, 1e-5);
}

}  // namespace
}  // namespace orvix::test
