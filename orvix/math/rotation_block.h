#pragma once
// The 3×3 blocks that both matrix sizes share.
#include "orvix/math/vector3f.h"

namespace orvix::math {

// Fills block (nine floats, row after row) with the rotation by angle
// radians about the axis (x, y, z) normalised. False, with the block
// untouched, when the axis is shorter than 0.00001 or has a NaN component.
bool MakeRotationBlock(float angle, float x, float y, float z, float* block);

// The 3×3 block that starts at block, with rows rowStride floats apart,
// times v.
Vector3f MultiplyBlock(const float* block, int rowStride, const Vector3f& v);

}  // namespace orvix::math
