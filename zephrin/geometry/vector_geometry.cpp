// Horizontal-plane geometry of the game logic.
#include "zephrin/vector_geometry.h"

#include <cmath>

#include "orvix/kernel/random.h"

namespace zephrin {

// Steps from 0 to 255 cover the full turn and the whole radius, with the height kept. Step 51 is a
// fifth of either: 72 degrees, or distance 2 for radius 10. Angle steps 0 and 255 point the same
// way.
Vector3f posInCircle(const Vector3f& centre, float radius, uint32_t angleStep,
                     uint32_t distanceStep) {
  // 2π rounded to single precision.
  const float angle = static_cast<float>(angleStep) * 6.2831854820251465f / 255.0f;
  const float distance = static_cast<float>(distanceStep) * radius / 255.0f;
  // (distance, 0, 0) turned by angle about the up axis, right-handed.
  return {centre.x + distance * std::cos(angle), centre.y, centre.z - distance * std::sin(angle)};
}

Vector3f getRandPosInCircle(const Vector3f& centre, float radius) {
  // Drawn in separate statements because the order in which call arguments are evaluated is not
  // fixed; this way the angle takes the first random number. Even distance steps make points
  // denser near the centre.
  const uint32_t angleStep = orvix::kernel::Random(255);
  const uint32_t distanceStep = orvix::kernel::Random(255);
  return posInCircle(centre, radius, angleStep, distanceStep);
}

// The target is an offset from the viewer, and angle is in degrees to either side of direction. A
// negative angle tests behind: the facing is reversed, and cosine ignores the sign.
bool DirectInRange(const Vector3f& direction, const Vector3f& target, float angle) {
  if (direction.length() == 0.0f) return false;
  if (target.length() == 0.0f) return true;
  Vector3f facing = direction;
  if (angle < 0.0f) facing = direction * -1.0f;
  const float horizontal = target.x * target.x + target.z * target.z;
  // A target straight above or below has no horizontal direction; answering here also avoids
  // dividing by zero.
  if (horizontal == 0.0f) return true;
  // Just the target's length is divided out, so this is a true cosine for a horizontal direction
  // of length 1. Direction (0,0,1) and target (1,0,1) give 0.707, which passes for 60 degrees
  // (0.5) and fails for 30 (0.866).
  const float cosine = (target.x * facing.x + target.z * facing.z) / std::sqrt(horizontal);
  return cosine >= std::cos(angle * 3.1415f / 180.0f);
}

Vector3f getPosAlongDir(const Vector3f& base, const Vector3f& direction, float distance) {
  Vector3f unit = direction;
  const float length = direction.length();
  // A direction shorter than 1e-5 is used unscaled, which avoids dividing by zero; a zero
  // direction returns base. Otherwise its length does not matter: (0,0,2) with distance 3 moves 3
  // along z.
  if (length >= 1e-5f) unit = {direction.x / length, direction.y / length, direction.z / length};
  return {base.x + unit.x * distance, base.y + unit.y * distance, base.z + unit.z * distance};
}

}  // namespace zephrin
