// Portal records: a new record's values, and what set copies, for the two
// records the portal world makes of each portal.
#include "orvix/engine/environment/portal.h"

#include <gtest/gtest.h>

#include <memory>

namespace orvix::test {
namespace {

using orvix::engine::Portal;
using orvix::math::Vector3f;

void expectVector(const Vector3f& actual, const Vector3f& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
}

TEST(PortalRecord, StartsEmptyWithTheFlagClearAndNeighbourZero) {
  const auto portal = std::make_unique<Portal>();
  EXPECT_TRUE(portal->firstText().empty());
  EXPECT_TRUE(portal->secondText().empty());
  EXPECT_TRUE(portal->thirdText().empty());
  EXPECT_FALSE(portal->passThrough());
  EXPECT_EQ(portal->firstWord(), 0u);
  EXPECT_EQ(portal->secondWord(), 0u);
  EXPECT_EQ(portal->neighbour(), 0);
}

// Each portal gives a record in its source sector (the portal's direction,
// the destination's index) and one in its destination sector (the same
// corners, the opposite direction, the source's index); set again replaces
// everything it copies and leaves the rest.
TEST(PortalRecord, SetCopiesCornersNormalFlagAndNeighbour) {
  struct Case {
    const char* label;
    Vector3f corners[4];
    Vector3f normal;
    uint8_t flag;
    int32_t neighbour;
    bool passThrough;
  };
  const Case cases[] = {
      {"source side", {{-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, {-1, -1, 5}}, {0, 0, -2}, 0, 3, false},
      {"destination side",
       {{-1, 1, 5}, {1, 1, 5}, {1, -1, 5}, {-1, -1, 5}},
       {0, 0, 2},
       0,
       0,
       false},
      {"pass-through", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, {0, 1, 0}, 1, 17, true},
      {"any set flag passes through",
       {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}},
       {1, 0, 0},
       255,
       -1,
       true},
  };
  Portal portal;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    portal.set(c.corners, c.normal, c.flag, c.neighbour);
    for (int i = 0; i < 4; ++i) expectVector(portal.corner(i), c.corners[i]);
    expectVector(portal.normal(), c.normal);
    EXPECT_EQ(portal.passThrough(), c.passThrough);
    EXPECT_EQ(portal.neighbour(), c.neighbour);
    EXPECT_TRUE(portal.firstText().empty());
    EXPECT_EQ(portal.firstWord(), 0u);
  }
}

}  // namespace
}  // namespace orvix::test
