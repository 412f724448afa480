#pragma once
// Four-component signed 32-bit integer vector (x, y, z, w), a plain value;
// rectangles travel in it as x, y, width, height.
#include <cstdint>

namespace orvix::math {

class Vector4i {
 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  int32_t w = 0;

  Vector4i() = default;
  Vector4i(int32_t x_, int32_t y_, int32_t z_, int32_t w_) : x(x_), y(y_), z(z_), w(w_) {}

  // Component i (x is 0). An index outside 0..3 reads 0 and writes nothing.
  int32_t get(int i) const;
  void set(int i, int32_t value);

  void Set(int32_t x_, int32_t y_, int32_t z_, int32_t w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
  }
  // All components 0.
  void Zero() { Set(0, 0, 0, 0); }
  void Assign(const Vector4i& other) { *this = other; }

  bool operator==(const Vector4i& other) const = default;
};

}  // namespace orvix::math
