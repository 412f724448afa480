#pragma once
// Four-component float vector (x, y, z, w), a plain value: other code reads
// it as four consecutive floats (colours as red, green, blue, alpha; planes
// as a, b, c, d).

namespace orvix::math {

class Vector4f {
 public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  Vector4f() = default;
  Vector4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Component i (x is 0). An index outside 0..3 reads 0 and writes nothing.
  float get(int i) const;
  void set(int i, float value);

  // Stores the four values in argument order.
  void Set(float x_, float y_, float z_, float w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  // All components 0.
  void Zero() { Set(0.0f, 0.0f, 0.0f, 0.0f); }
  void Assign(const Vector4f& other) { *this = other; }

  // Every component times factor.
  void Mul(float factor) { Set(x * factor, y * factor, z * factor, w * factor); }
  // Component-wise sum.
  void Add(const Vector4f& other) { Set(x + other.x, y + other.y, z + other.z, w + other.w); }

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Vector4f& other) const;
  bool operator!=(const Vector4f& other) const { return !(*this == other); }
};

}  // namespace orvix::math
