// The maps' heading of a direction: straight up and down the map, a
// standing player, and the two left half-planes.
#include <gtest/gtest.h>

#include <cmath>

#include "client/hud/maps/map_heading.h"

namespace {

TEST(MapHeadingTest, DirectionsGiveTheirAngles) {
  struct Case {
    float x, z, angle;
  };
  const Case cases[] = {
      {0.0f, 5.0f, -1.571f},
      {0.0f, -5.0f, 1.571f},
      {0.0f, 0.0f, 1.571f},
      {5e-8f, 1.0f, -1.571f},
      {-1.0f, 0.0f, 3.14159f},
      {-1.0f, -1.0f, std::atan(-1.0f) - 3.14159f},
      {-1.0f, 1.0f, std::atan(1.0f) + 3.14159f},
      {1.0f, 1.0f, std::atan(-1.0f)},
      {2.0f, 0.0f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(client::hud::MapHeading(c.x, c.z), c.angle) << c.x << ", " << c.z;
}

}  // namespace
