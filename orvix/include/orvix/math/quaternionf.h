#pragma once
// Float quaternion (x, y, z, w) with w the scalar part, a plain value: other
// code reads it as four consecutive floats in that order.
#include "orvix/math/vector3f.h"

namespace orvix::math {

class Quaternionf {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  // The identity rotation (0, 0, 0, 1).
  Quaternionf() = default;
  Quaternionf(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // As SetAxisAngle.
  Quaternionf(const Vector3f& axis, float angle) { SetAxisAngle(axis, angle); }

  // Component i (x is 0, w is 3). An index outside 0..3 reads 0 and writes
  // nothing.
  float get(int i) const;
  void set(int i, float value);

  // Stores the four values in storage order (x, y, z, w).
  void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  void Assign(const Quaternionf& other) { *this = other; }

  // The rotation by angle radians about the axis: (axis · sin(angle/2) / |axis|,
  // cos(angle/2)). An axis shorter than 0.00001 (or with a NaN component)
  // gives (0, 0, 0, 1).
  void SetAxisAngle(const Vector3f& axis, float angle);

  // This becomes this · other, respectively other · this (Hamilton products).
  void PostMultiply(const Quaternionf& other);
  void PreMultiply(const Quaternionf& other);

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Quaternionf& other) const;
  bool operator!=(const Quaternionf& other) const { return !(*this == other); }
};

}  // namespace orvix::math
