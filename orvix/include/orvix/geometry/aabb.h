#pragma once
// An axis-aligned box stored as its centre (x, y, z) then its half-extents
// (x, y, z). Transformed by taking its eight corners through a matrix and
// bounding them again.
#include <algorithm>

#include "orvix/math/matrix44f.h"

namespace orvix::geometry {

template <typename T>
struct Aabb {
  T center[3] = {0, 0, 0};
  T extent[3] = {0, 0, 0};

  T minimum(int axis) const { return center[axis] - extent[axis]; }
  T maximum(int axis) const { return center[axis] + extent[axis]; }

  void setMinMax(const T (&low)[3], const T (&high)[3]) {
    for (int axis = 0; axis < 3; ++axis) {
      center[axis] = (high[axis] + low[axis]) * T(0.5);
      extent[axis] = (high[axis] - low[axis]) * T(0.5);
    }
  }
  void clear() { *this = Aabb(); }

  // True when other lies inside this box on all three axes.
  bool contains(const Aabb& other) const {
    for (int axis = 0; axis < 3; ++axis)
      if (minimum(axis) > other.minimum(axis) || maximum(axis) < other.maximum(axis)) return false;
    return true;
  }

  // The smallest box holding both.
  static Aabb unite(const Aabb& a, const Aabb& b) {
    T low[3], high[3];
    for (int axis = 0; axis < 3; ++axis) {
      low[axis] = std::min(a.minimum(axis), b.minimum(axis));
      high[axis] = std::max(a.maximum(axis), b.maximum(axis));
    }
    Aabb out;
    out.setMinMax(low, high);
    return out;
  }

  // The box around the eight corners taken through the matrix as points,
  // with the divide by the resulting fourth component (left undivided when
  // it is 0).
  Aabb transformed(const orvix::math::Matrix44f& matrix) const {
    const float* m = matrix.data();
    T low[3], high[3];
    for (int corner = 0; corner < 8; ++corner) {
      T p[3];
      for (int axis = 0; axis < 3; ++axis)
        p[axis] = center[axis] + ((corner >> axis) & 1 ? extent[axis] : -extent[axis]);
      T out[4];
      for (int row = 0; row < 4; ++row)
        out[row] =
            m[row * 4] * p[0] + m[row * 4 + 1] * p[1] + m[row * 4 + 2] * p[2] + m[row * 4 + 3];
      for (int axis = 0; axis < 3; ++axis) {
        T value = out[3] != T(0) ? out[axis] / out[3] : out[axis];
        low[axis] = corner == 0 ? value : std::min(low[axis], value);
        high[axis] = corner == 0 ? value : std::max(high[axis], value);
      }
    }
    Aabb result;
    result.setMinMax(low, high);
    return result;
  }
};

}  // namespace orvix::geometry
