#pragma once
// Matrices made in one call for tests: translations, rotations, scales,
// products, and points carried through a matrix.
#include <algorithm>

#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::test {

inline orvix::math::Matrix44f translationMatrix(float x, float y, float z) {
  orvix::math::Matrix44f m;
  m.MakeTranslation(x, y, z);
  return m;
}

// The turn by angle (radians) about the axis (x, y, z).
inline orvix::math::Matrix44f rotationMatrix(float angle, float x, float y, float z) {
  orvix::math::Matrix44f m;
  m.MakeRotation(angle, x, y, z);
  return m;
}

inline orvix::math::Matrix44f scaleMatrix(float x, float y, float z) {
  orvix::math::Matrix44f m;
  m.MakeScale(x, y, z);
  return m;
}

// a × b: b acts first on a point.
inline orvix::math::Matrix44f productOf(const orvix::math::Matrix44f& a,
                                        const orvix::math::Matrix44f& b) {
  orvix::math::Matrix44f out;
  orvix::math::Matrix44f::Multiply(out, a, b);
  return out;
}

// Sixteen floats in memory order.
inline orvix::math::Matrix44f matrixFrom(const float* elements) {
  orvix::math::Matrix44f out;
  std::copy(elements, elements + 16, out.data());
  return out;
}

// The point through the matrix, with the projective divide.
inline orvix::math::Vector3f pointThrough(const orvix::math::Matrix44f& m,
                                          const orvix::math::Vector3f& point) {
  orvix::math::Vector3f out;
  orvix::math::Matrix44f::TransformPoint(out, m, point);
  return out;
}

}  // namespace orvix::test
