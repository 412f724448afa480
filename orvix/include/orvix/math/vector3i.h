#pragma once
// Three-component signed 32-bit integer vector (x, y, z), a plain value.
#include <cstdint>

namespace orvix::math {

class Vector3i {
 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;

  Vector3i() = default;
  Vector3i(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

  // Component i (x is 0). An index outside 0..2 reads 0 and writes nothing.
  int32_t get(int i) const;
  void set(int i, int32_t value);

  void Set(int32_t x_, int32_t y_, int32_t z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  // All components 0.
  void Zero() { Set(0, 0, 0); }
  void Assign(const Vector3i& other) { *this = other; }

  bool operator==(const Vector3i& other) const = default;
};

}  // namespace orvix::math
