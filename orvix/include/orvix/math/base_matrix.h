#pragma once
// The math value classes under their generic shape name: BaseMatrix<element,
// rows, columns, 0> is the class of that shape (vectors are one row). Shapes
// without a class have no name here.
#include <cstdint>

#include "orvix/math/matrix33f.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector2f.h"
#include "orvix/math/vector3f.h"
#include "orvix/math/vector3i.h"
#include "orvix/math/vector4f.h"
#include "orvix/math/vector4i.h"

namespace orvix::math {

template <typename Element, int Rows, int Columns, int Flags>
struct BaseMatrixShape;

template <>
struct BaseMatrixShape<float, 4, 4, 0> {
  using type = Matrix44f;
};
template <>
struct BaseMatrixShape<float, 3, 3, 0> {
  using type = Matrix33f;
};
template <>
struct BaseMatrixShape<float, 1, 4, 0> {
  using type = Vector4f;
};
template <>
struct BaseMatrixShape<float, 1, 3, 0> {
  using type = Vector3f;
};
template <>
struct BaseMatrixShape<float, 1, 2, 0> {
  using type = Vector2f;
};
template <>
struct BaseMatrixShape<int32_t, 1, 4, 0> {
  using type = Vector4i;
};
template <>
struct BaseMatrixShape<int32_t, 1, 3, 0> {
  using type = Vector3i;
};

template <typename Element, int Rows, int Columns, int Flags>
using BaseMatrix = typename BaseMatrixShape<Element, Rows, Columns, Flags>::type;

}  // namespace orvix::math
