#pragma once
// Small vector helpers of the movement code and its millisecond clock.
#include <cmath>
#include <cstdint>

#include "orvix/kernel/finite_numbers.h"
#include "orvix/math/vector3f.h"

namespace client::characters::move_math {

inline orvix::math::Vector3f add(const orvix::math::Vector3f& a, const orvix::math::Vector3f& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline orvix::math::Vector3f sub(const orvix::math::Vector3f& a, const orvix::math::Vector3f& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline orvix::math::Vector3f cross(const orvix::math::Vector3f& a, const orvix::math::Vector3f& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline bool finite(const orvix::math::Vector3f& v) {
  return orvix::kernel::AllFiniteFloats({v.x, v.y, v.z});
}
inline float horizontalDistanceSq(const orvix::math::Vector3f& a, const orvix::math::Vector3f& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// A frame time as the steps use it: one that is below 0 (a clock that
// stepped back) or not finite counts as 0, since it would run movement and
// timers backwards or make them undefined.
inline float usableFrameTime(float seconds) {
  return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
}

// A float as a whole number, truncated, held inside the i32 range (NaN is
// 0): frame times from any clock stay defined.
inline int32_t truncateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

// The millisecond tick the movement code reads: the kernel's unless set.
uint32_t tickMs();

}  // namespace client::characters::move_math
