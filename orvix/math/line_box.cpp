// The slab clip of a line or a segment against a box, and the pick ray
// that takes one of them.
#include <cmath>

#include "orvix/math/ray_shape.h"

namespace orvix::math {
namespace {

constexpr float kLineEnd = 3.4028235e38f;

bool finiteVector(const Vector3f& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// One face: the part of the parameter range [t0, t1] on the inner side of
// the face; false when none is left.
bool clipFace(float denominator, float numerator, float& t0, float& t1) {
  if (denominator > 0.0f) {
    if (numerator > denominator * t1) return false;
    if (numerator > denominator * t0) t0 = numerator / denominator;
  } else if (denominator < 0.0f) {
    if (numerator > denominator * t0) return false;
    if (numerator > denominator * t1) t1 = numerator / denominator;
  } else if (numerator > 0.0f) {
    return false;
  }
  return true;
}

// The clip of the six faces in the order +x, -x, +y, -y, +z, -z; false
// when the points miss the box or no face narrowed the range.
bool clipToBox(const Vector3f& centre, const Vector3f& half, const Vector3f& origin,
               const Vector3f& direction, float end, float& t0, float& t1) {
  if (!finiteVector(centre) || !finiteVector(half) || !finiteVector(origin) ||
      !finiteVector(direction))
    return false;
  const float p[3] = {origin.x - centre.x, origin.y - centre.y, origin.z - centre.z};
  const float d[3] = {direction.x, direction.y, direction.z};
  const float e[3] = {half.x, half.y, half.z};
  t0 = 0.0f;
  t1 = end;
  for (int axis = 0; axis < 3; ++axis) {
    if (!clipFace(d[axis], -p[axis] - e[axis], t0, t1)) return false;
    if (!clipFace(-d[axis], p[axis] - e[axis], t0, t1)) return false;
  }
  return t0 != 0.0f || t1 != end;
}

}  // namespace

int intersectLineBox(const Vector3f& centre, const Vector3f& half, const Vector3f& origin,
                     const Vector3f& direction, float t[2]) {
  float t0 = 0.0f, t1 = 0.0f;
  if (!clipToBox(centre, half, origin, direction, kLineEnd, t0, t1)) return 0;
  if (t0 <= 0.0f) {
    t[0] = t1;
    return 1;
  }
  t[0] = t0;
  t[1] = t1;
  return 2;
}

int intersectSegmentBox(const Vector3f& centre, const Vector3f& half, const Vector3f& origin,
                        const Vector3f& direction, float t[2]) {
  float t0 = 0.0f, t1 = 0.0f;
  if (!clipToBox(centre, half, origin, direction, 1.0f, t0, t1)) return 0;
  if (t0 <= 0.0f) {
    if (t1 >= 1.0f) return 0;
    t[0] = t1;
    return 1;
  }
  t[0] = t0;
  if (t1 < 1.0f) {
    t[1] = t1;
    return 2;
  }
  return 1;
}

bool intersectRayWithShape(const CentredBox& box, const PickRay& ray, float& outDistance) {
  if (!std::isfinite(ray.length) || ray.length < 0.0f || !finiteVector(ray.direction)) return false;
  float t[2] = {0.0f, 0.0f};
  if (ray.length == 0.0f) {
    if (intersectLineBox(box.centre, box.half, ray.origin, ray.direction, t) == 0) return false;
    outDistance = 0.0f;
    return true;
  }
  const float size =
      std::sqrt(ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y +
                ray.direction.z * ray.direction.z);
  if (!(size > 0.0f) || !std::isfinite(size)) return false;
  const float scale = ray.length / size;
  const Vector3f along(ray.direction.x * scale, ray.direction.y * scale, ray.direction.z * scale);
  if (intersectSegmentBox(box.centre, box.half, ray.origin, along, t) == 0) return false;
  outDistance = t[0] * ray.length;
  return true;
}

}  // namespace orvix::math
