#pragma once
// Three-component float vector (x, y, z), a plain value: other code reads it
// as three consecutive floats.

namespace orvix::math {

class Vector3f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  Vector3f() = default;
  Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  // Component i (x is 0). An index outside 0..2 reads 0 and writes nothing.
  float get(int i) const;
  void set(int i, float value);

  void Set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  // All components 0.
  void Zero() { Set(0.0f, 0.0f, 0.0f); }
  void Assign(const Vector3f& other) { *this = other; }

  float Dot(const Vector3f& other) const { return x * other.x + y * other.y + z * other.z; }
  float LengthSquared() const { return Dot(*this); }
  // The square root of LengthSquared.
  float length() const;

  // Every component times factor.
  void Mul(float factor) { Set(x * factor, y * factor, z * factor); }
  // Component-wise sum.
  void Add(const Vector3f& other) { Set(x + other.x, y + other.y, z + other.z); }
  // This vector becomes this × other.
  void Cross(const Vector3f& other);
  // Scales the vector to length 1 and returns its former length. A vector
  // shorter than 0.00001 (or with a NaN component) is left as it is and the
  // result is 0.
  float Normalize();
  // Turns the vector by angle radians about the axis (counter-clockwise when
  // the axis points at the viewer). The axis is normalised; one shorter than
  // 0.00001 leaves the vector unchanged.
  void Rotate(const Vector3f& axis, float angle);

  // Each component divided by the divisor, in place.
  Vector3f& operator/=(float divisor);
  // Each component times the factor, as a new vector.
  Vector3f operator*(float factor) const { return {x * factor, y * factor, z * factor}; }

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Vector3f& other) const;
  bool operator!=(const Vector3f& other) const { return !(*this == other); }
};

}  // namespace orvix::math
