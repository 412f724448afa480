#include "rotation_block.h"

#include <cmath>

#include "components.h"

namespace orvix::math {

bool MakeRotationBlock(float angle, float x, float y, float z, float* block) {
  const float length = std::sqrt(x * x + y * y + z * z);
  if (!HasDirection(length)) return false;
  // A unit axis keeps the block a pure rotation whatever length the caller
  // passed.
  x /= length;
  y /= length;
  z /= length;
  const float s = std::sin(angle);
  const float c = std::cos(angle);
  const float t = 1.0f - c;
  const float rows[9] = {
      x * x * t + c,     x * y * t - z * s, x * z * t + y * s,  //
      x * y * t + z * s, y * y * t + c,     y * z * t - x * s,  //
      x * z * t - y * s, y * z * t + x * s, z * z * t + c,      //
  };
  for (int i = 0; i < 9; ++i) block[i] = rows[i];
  return true;
}

Vector3f MultiplyBlock(const float* block, int rowStride, const Vector3f& v) {
  const float* r0 = block;
  const float* r1 = block + rowStride;
  const float* r2 = block + 2 * rowStride;
  return {r0[0] * v.x + r0[1] * v.y + r0[2] * v.z,  //
          r1[0] * v.x + r1[1] * v.y + r1[2] * v.z,  //
          r2[0] * v.x + r2[1] * v.y + r2[2] * v.z};
}

}  // namespace orvix::math
