// The maps' heading rule.
#include "client/hud/maps/map_heading.h"

#include <cmath>

namespace client::hud {

// Turns a ground direction into radians with z negated; (-1, 1) gives about 3.93, since results
// are not wrapped to ±pi.
float MapHeading(float x, float z) {
  constexpr float kPi = 3.14159f;
  if (x > -1e-7f && x < 1e-7f) return z <= 0.0f ? 1.571f : -1.571f;
  const float quotient = -z / x;
  const float angle = std::atan(quotient);
  if (x >= 0.0f) return angle;
  return z >= 0.0f ? angle + kPi : angle - kPi;
}

}  // namespace client::hud
