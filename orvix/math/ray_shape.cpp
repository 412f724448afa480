// The slab test of a ray against a box.
#include "orvix/math/ray_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace orvix::math {

bool clipRayToBox(const float origin[3], const float direction[3], float limit, const float low[3],
                  const float high[3], float& enter, float& exit) {
  enter = 0.0f;
  exit = limit;
  for (int axis = 0; axis < 3; ++axis) {
    if (direction[axis] == 0.0f) {
      if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
      continue;
    }
    float t1 = (low[axis] - origin[axis]) / direction[axis];
    float t2 = (high[axis] - origin[axis]) / direction[axis];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  return true;
}

bool intersectRayWithShape(const Vector3f& origin, const Vector3f& direction, float length,
                           const Vector3f& boxCentre, const Vector3f& boxHalfExtent,
                           float* distance) {
  const float o[3] = {origin.x, origin.y, origin.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float c[3] = {boxCentre.x, boxCentre.y, boxCentre.z};
  const float h[3] = {boxHalfExtent.x, boxHalfExtent.y, boxHalfExtent.z};
  if (!(length >= 0)) return false;
  float low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    if (std::isnan(o[axis]) || std::isnan(d[axis]) || std::isnan(c[axis]) || std::isnan(h[axis]))
      return false;
    low[axis] = c[axis] - h[axis];
    high[axis] = c[axis] + h[axis];
  }
  const float limit = length > 0 ? length : std::numeric_limits<float>::infinity();
  float enter = 0, exit = 0;
  if (!clipRayToBox(o, d, limit, low, high, enter, exit)) return false;
  if (distance != nullptr) *distance = enter;
  return true;
}

}  // namespace orvix::math
