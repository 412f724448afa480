#pragma once
// Two-component float vector (x, y), a plain value: other code reads it as
// two consecutive floats.

namespace orvix::math {

class Vector2f {
 public:
  float x = 0.0f;
  float y = 0.0f;

  Vector2f() = default;
  Vector2f(float x_, float y_) : x(x_), y(y_) {}

  // Component i (x is 0). An index outside 0..1 reads 0 and writes nothing.
  float get(int i) const;
  void set(int i, float value);

  void Set(float x_, float y_) {
    x = x_;
    y = y_;
  }
  // All components 0.
  void Zero() { Set(0.0f, 0.0f); }
  void Assign(const Vector2f& other) { *this = other; }

  // x² + y².
  float LengthSquared() const { return x * x + y * y; }
  // Scales the vector to length 1 and returns its former length. A vector
  // shorter than 0.00001 (or with a NaN component) is left as it is and the
  // result is 0.
  float Normalize();
  // The same as Normalize.
  float normalize() { return Normalize(); }

  // Each component divided by the divisor, as a new vector.
  Vector2f operator/(float divisor) const { return {x / divisor, y / divisor}; }

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Vector2f& other) const;
  bool operator!=(const Vector2f& other) const { return !(*this == other); }
};

}  // namespace orvix::math
