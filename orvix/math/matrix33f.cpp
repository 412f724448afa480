/*
 * Builds and compares 3×3 matrices stored row after row, so the diagonal sits at elements 0, 4 and
 * 8.
 */
#include "orvix/math/matrix33f.h"

#include <algorithm>

#include "components.h"
#include "rotation_block.h"

namespace orvix::math {

Matrix33f::Matrix33f() { identity(); }

Matrix33f::Matrix33f(const float (&rowMajor)[9]) { std::copy_n(rowMajor, 9, elements_); }

float Matrix33f::get(int row, int col) const { return ReadElement<3>(elements_, row, col); }

void Matrix33f::set(int row, int col, float value) { WriteElement<3>(elements_, row, col, value); }

void Matrix33f::identity() { MakeScale(1.0f, 1.0f, 1.0f); }

void Matrix33f::Zero() { std::fill_n(elements_, 9, 0.0f); }

void Matrix33f::MakeRotation(float angle, float x, float y, float z) {
  // The block is written straight into the matrix; when no rotation can be made, identity()
  // replaces whatever is there.
  if (!MakeRotationBlock(angle, x, y, z, elements_)) identity();
}

void Matrix33f::MakeScale(float x, float y, float z) {
  Zero();
  elements_[0] = x;
  elements_[4] = y;
  elements_[8] = z;
}

bool Matrix33f::operator==(const Matrix33f& other) const { return SameBits(*this, other); }

}  // namespace orvix::math
