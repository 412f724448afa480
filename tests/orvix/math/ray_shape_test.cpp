// A ray against a box: hits and entry distances, the length bound with 0 as
// no bound, rays parallel to a face, an origin inside, and not-a-number.
#include <gtest/gtest.h>

#include <limits>

#include "orvix/math/ray_shape.h"

namespace {

using orvix::math::intersectRayWithShape;
using orvix::math::Vector3f;

TEST(RayShapeTest, HitsAndEntryDistancesFollowTheTable) {
  // The box reaches from its centre by half in both directions: -1 to 1 in x, -2 to 2 in y and -3
  // to 3 in z. A ray from x = -5 along +x therefore enters after 4.
  const Vector3f centre(0, 0, 0), half(1, 2, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector3f origin, direction;
    float length;
    bool hit;
    float distance;
  };
  // The diagonal ray enters the x slab after 2 / 0.6 = 10 / 3 and the y slab after 2 / 0.8 = 2.5;
  // the later one is the entry distance. Touching counts as a hit, both at the ray's end and along
  // an edge.
  const Case cases[] = {
      {"along x", {-5, 0, 0}, {1, 0, 0}, 0, true, 4},
      {"long enough", {-5, 0, 0}, {1, 0, 0}, 4.5f, true, 4},
      {"ends at the face", {-5, 0, 0}, {1, 0, 0}, 4, true, 4},
      {"too short", {-5, 0, 0}, {1, 0, 0}, 3.5f, false, 0},
      {"away from it", {-5, 0, 0}, {-1, 0, 0}, 0, false, 0},
      {"inside", {0.5f, 1, 2}, {0, 1, 0}, 0, true, 0},
      {"parallel inside the slab", {-5, 1.5f, 0}, {1, 0, 0}, 0, true, 4},
      {"parallel outside the slab", {-5, 2.5f, 0}, {1, 0, 0}, 0, false, 0},
      {"grazing an edge", {-5, 2, 3}, {1, 0, 0}, 0, true, 4},
      {"diagonal", {-3, -4, 0}, {0.6f, 0.8f, 0}, 0, true, 10.0f / 3.0f},
      {"not a number", {nan, 0, 0}, {1, 0, 0}, 0, false, 0},
      {"negative length", {-5, 0, 0}, {1, 0, 0}, -1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float distance = -1;
    EXPECT_EQ(intersectRayWithShape(c.origin, c.direction, c.length, centre, half, &distance),
              c.hit);
    // The distance is compared only for hits, so the 0 in the rows that miss is a filler.
    if (c.hit) EXPECT_NEAR(distance, c.distance, 1e-5);
  }
  // The distance pointer may be left out.
  EXPECT_TRUE(intersectRayWithShape({-5, 0, 0}, {1, 0, 0}, 0, centre, half));
}

}  // namespace
