// The box tests of picking: the slab clip of a line and of a segment
// against a box, and the pick ray that takes one of them, with origins
// inside, outside and touching, rays parallel to faces and rays without a
// direction.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>

#include "orvix/math/ray_shape.h"

namespace {

using orvix::math::Vector3f;

// NaN makes every ordered comparison false, so a rejection written as "less than" or "greater
// than" lets it through; the cases using it expect no hit.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The box at (0, 0, 0) with half extents (1, 2, 3).
const Vector3f kCentre(0, 0, 0), kHalf(1, 2, 3);

// Only the first count values of t0 and t1 are compared, so a 0 in an unused place is filler and
// not an expected crossing.
struct ClipCase {
  const char* name;
  Vector3f origin, direction;
  int count;
  float t0, t1;
};

using Clip = int (*)(const Vector3f&, const Vector3f&, const Vector3f&, const Vector3f&, float*);

// Both clips share one signature, so one loop serves both tables; N is deduced from the array.
template <std::size_t N>
void expectClips(const ClipCase (&cases)[N], Clip clip) {
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    float t[2] = {-1, -1};
    // A wrong count ends this helper at once, leaving the later cases of the table unrun, and
    // keeps the checks below from reading a crossing that was not reported.
    ASSERT_EQ(clip(kCentre, kHalf, c.origin, c.direction, t), c.count);
    if (c.count >= 1) {
      EXPECT_NEAR(t[0], c.t0, 1e-5);
    }
    if (c.count == 2) {
      EXPECT_NEAR(t[1], c.t1, 1e-5);
    }
  }
}

TEST(CharHooksBoxTest, TheLineClipGivesItsCrossings) {
  // The diagonal case shows the slab rule: x is inside from 2/0.6 to 4/0.6 and y from 2/0.8 to
  // 6/0.8, so the latest entry is 10/3 and the earliest exit 20/3. A line lying in a face, y = 2,
  // still counts as crossing.
  const ClipCase cases[] = {
      {"through from outside", {-5, 0, 0}, {1, 0, 0}, 2, 4, 6},
      {"from inside: the exit alone", {0.5f, 0, 0}, {1, 0, 0}, 1, 0.5f, 0},
      {"away from the box", {-5, 0, 0}, {-1, 0, 0}, 0, 0, 0},
      {"past the box", {-5, 2.5f, 0}, {1, 0, 0}, 0, 0, 0},
      {"touching a face", {-5, 2, 0}, {1, 0, 0}, 2, 4, 6},
      {"parallel inside a slab", {-5, 1.5f, 0}, {1, 0, 0}, 2, 4, 6},
      {"diagonal", {-3, -4, 0}, {0.6f, 0.8f, 0}, 2, 10.0f / 3.0f, 20.0f / 3.0f},
      {"no direction outside", {-5, 0, 0}, {0, 0, 0}, 0, 0, 0},
      {"no direction inside", {0, 0, 0}, {0, 0, 0}, 0, 0, 0},
      {"not a number", {kNan, 0, 0}, {1, 0, 0}, 0, 0, 0},
      {"an infinite direction", {-5, 0, 0}, {kInf, 0, 0}, 0, 0, 0},
  };
  expectClips(cases, &orvix::math::intersectLineBox);
}

TEST(CharHooksBoxTest, TheSegmentClipKeepsToItsEnds) {
  // Here the values are fractions of the direction vector, whose end is at 1: -5 + 10t reaches x =
  // -1 at 0.4 and x = 1 at 0.6. Crossings beyond 1 are dropped, so a segment wholly inside reports
  // none.
  const ClipCase cases[] = {
      {"in and out", {-5, 0, 0}, {10, 0, 0}, 2, 0.4f, 0.6f},
      {"ends inside", {-5, 0, 0}, {5, 0, 0}, 1, 0.8f, 0},
      {"starts inside and leaves", {0, 0, 0}, {5, 0, 0}, 1, 0.2f, 0},
      {"inside all along", {-0.5f, 0, 0}, {1, 0, 0}, 0, 0, 0},
      {"short of the box", {-5, 0, 0}, {3, 0, 0}, 0, 0, 0},
      {"ends on the face", {-5, 0, 0}, {4, 0, 0}, 1, 1, 0},
      {"parallel outside a slab", {-5, 2.5f, 0}, {10, 0, 0}, 0, 0, 0},
      {"no direction", {-5, 0, 0}, {0, 0, 0}, 0, 0, 0},
  };
  expectClips(cases, &orvix::math::intersectSegmentBox);
}

TEST(CharHooksBoxTest, ThePickRayReportsTheDistanceAlongIt) {
  const orvix::math::CentredBox box{kCentre, kHalf};
  struct Case {
    const char* name;
    orvix::math::PickRay ray;
    bool hit;
    float distance;
  };
  // Each ray is origin, direction, length. The distance is in world units whatever the direction's
  // size: with 0.25 the face 4 units away is still reported as 4, not 16. Length 0 means no end,
  // and a hit then gives 0.
  const Case cases[] = {
      {"a bounded ray", {{-5, 0, 0}, {1, 0, 0}, 10}, true, 4},
      {"a direction of any size", {{-5, 0, 0}, {0.25f, 0, 0}, 10}, true, 4},
      {"the far pick length", {{-5, 0, 0}, {1, 0, 0}, 3e30f}, true, 4},
      {"too short", {{-5, 0, 0}, {1, 0, 0}, 3}, false, 0},
      {"without end: distance 0", {{-5, 0, 0}, {1, 0, 0}, 0}, true, 0},
      {"from inside without end", {{0, 0, 0}, {0, 1, 0}, 0}, true, 0},
      {"from inside, bounded: the exit", {{0, 0, 0}, {0, 1, 0}, 10}, true, 2},
      {"missing", {{-5, 5, 0}, {1, 0, 0}, 10}, false, 0},
      {"no direction", {{-5, 0, 0}, {0, 0, 0}, 10}, false, 0},
      {"no direction without end", {{-5, 0, 0}, {0, 0, 0}, 0}, false, 0},
      {"a direction not a number", {{-5, 0, 0}, {kNan, 0, 0}, 10}, false, 0},
      {"a negative length", {{-5, 0, 0}, {1, 0, 0}, -1}, false, 0},
      {"an infinite length", {{-5, 0, 0}, {1, 0, 0}, kInf}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects -7, so finding it afterwards shows that a miss left the caller's distance
    // untouched.
    float distance = -7;
    ASSERT_EQ(orvix::math::intersectRayWithShape(box, c.ray, distance), c.hit);
    EXPECT_NEAR(distance, c.hit ? c.distance : -7.0f, 1e-4);
  }
}

// The landscape's form of the ray test is unchanged beside the new one.
TEST(CharHooksBoxTest, TheLandscapeRayTestStaysAsItWas) {
  float distance = -1;
  // The ray starts at the box's centre with length 0; the distance going from -1 to 0 shows that
  // the hit wrote it.
  EXPECT_TRUE(
      orvix::math::intersectRayWithShape({0, 0, 0}, {0, 1, 0}, 0, kCentre, kHalf, &distance));
  EXPECT_EQ(distance, 0.0f);
}

}  // namespace
