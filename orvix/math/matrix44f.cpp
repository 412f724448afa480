/*
 * Builds, combines, inverts and applies 4×4 matrices stored row after row that act on column
 * vectors, so translation sits in elements 3, 7 and 11 and the bottom row yields w. The
 * projections and the in-place inverses return false and leave the matrix untouched when they
 * cannot succeed, while InvertMatrix44 sets its output to the identity. Products and inverses are
 * assembled in locals before being stored, which lets an operand also be the destination.
 */
#include "orvix/math/matrix44f.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components.h"
#include "rotation_block.h"

namespace orvix::math {

namespace {

// Divides v by its length when that length is above 0; a zero vector stays
// zero instead of turning into NaNs.
void DivideByLength(Vector3f& v) {
  const float length = v.length();
  // A NaN length fails this test too and leaves v as it was.
  if (length > 0.0f) v /= length;
}

}  // namespace

Matrix44f::Matrix44f(const float (&rowMajor)[16]) { std::copy_n(rowMajor, 16, elements_); }

float Matrix44f::get(int row, int col) const { return ReadElement<4>(elements_, row, col); }

void Matrix44f::set(int row, int col, float value) { WriteElement<4>(elements_, row, col, value); }

void Matrix44f::Zero() { std::fill_n(elements_, 16, 0.0f); }

void Matrix44f::MakeRotation(float angle, float x, float y, float z) {
  float block[9];
  // Sets the fourth row and column, which the block does not cover, and is the whole result when
  // no rotation can be made.
  identity();
  if (!MakeRotationBlock(angle, x, y, z, block)) return;
  for (int row = 0; row < 3; ++row) std::copy_n(block + row * 3, 3, elements_ + row * 4);
}

void Matrix44f::MakeTranslation(float x, float y, float z) {
  identity();
  elements_[3] = x;
  elements_[7] = y;
  elements_[11] = z;
}

void Matrix44f::MakeScale(float x, float y, float z) {
  Zero();
  elements_[0] = x;
  elements_[5] = y;
  elements_[10] = z;
  elements_[15] = 1.0f;
}

// The axes form the columns and the eye the translation, so the matrix places a camera in the
// world; a view matrix is its inverse. The camera looks along its negative z: with the eye at (0,
// 0, 5) and the target at the origin, the point (0, 0, -5) lands on the target.
void Matrix44f::MakeLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                           float targetZ, float upX, float upY, float upZ) {
  Vector3f backward(eyeX - targetX, eyeY - targetY, eyeZ - targetZ);
  DivideByLength(backward);
  Vector3f right(upX, upY, upZ);
  right.Cross(backward);
  // The up axis comes from the right axis before that is normalised.
  Vector3f up = backward;
  up.Cross(right);
  DivideByLength(right);
  DivideByLength(up);
  const float rows[16] = {
      right.x, up.x, backward.x, eyeX,  //
      right.y, up.y, backward.y, eyeY,  //
      right.z, up.z, backward.z, eyeZ,  //
      0.0f,    0.0f, 0.0f,       1.0f,
  };
  std::copy_n(rows, 16, elements_);
}

// Looks along negative z and maps depth to 0 at zNear and 1 at zFar once divided by w, which is
// -z. With zNear 1 and zFar 3, elements 10 and 11 are both -1.5: z = -1 gives 0 / 1 = 0 and z = -3
// gives 3 / 3 = 1.
bool Matrix44f::makePerspectiveOffCenter(float left, float right, float bottom, float top,
                                         float zNear, float zFar) {
  if (right == left || top == bottom || zFar == zNear) return false;
  Zero();
  elements_[0] = 2.0f * zNear / (right - left);
  elements_[2] = (right + left) / (right - left);
  elements_[5] = 2.0f * zNear / (top - bottom);
  elements_[6] = (top + bottom) / (top - bottom);
  elements_[10] = -zFar / (zFar - zNear);
  elements_[11] = -(zFar * zNear) / (zFar - zNear);
  elements_[14] = -1.0f;
  return true;
}

// Same depth range as the perspective form, but linear, as w stays 1. With left 0 and right 4,
// elements 0 and 3 are 0.5 and -1, so x = 0 maps to -1 and x = 4 to 1.
bool Matrix44f::makeOrthoOffCenter(float left, float right, float bottom, float top, float zNear,
                                   float zFar) {
  if (right == left || top == bottom || zFar == zNear) return false;
  Zero();
  elements_[0] = 2.0f / (right - left);
  elements_[3] = (left + right) / (left - right);
  elements_[5] = 2.0f / (top - bottom);
  elements_[7] = (bottom + top) / (bottom - top);
  elements_[10] = 1.0f / (zNear - zFar);
  elements_[11] = zNear / (zNear - zFar);
  elements_[15] = 1.0f;
  return true;
}

// The product applies b first, then a. With a moving x by 4 and b scaling by 2, x = 1 becomes 6;
// swapping the operands gives 10.
void Matrix44f::Multiply(Matrix44f& out, const Matrix44f& a, const Matrix44f& b) {
  // Row i of the product is the sum over k of a(i, k) times row k of b; the
  // result is built aside so that out may be a or b.
  const float* lhs = a.elements_;
  const float* rhs = b.elements_;
  float product[16];
  for (int i = 0; i < 4; ++i) {
    const float* row = lhs + i * 4;
    for (int j = 0; j < 4; ++j)
      product[i * 4 + j] =
          row[0] * rhs[j] + row[1] * rhs[4 + j] + row[2] * rhs[8 + j] + row[3] * rhs[12 + j];
  }
  std::copy_n(product, 16, out.elements_);
}

void Matrix44f::transpose() {
  // Visits only the elements above the diagonal; a full sweep would swap each pair back.
  for (int row = 0; row < 4; ++row)
    for (int col = row + 1; col < 4; ++col)
      std::swap(elements_[row * 4 + col], elements_[col * 4 + row]);
}

// Takes the bottom row to be 0, 0, 0, 1 without checking it, so a projection needs invert()
// instead.
bool Matrix44f::invertAffine() {
  const float* m = elements_;
  const float a = m[0], b = m[1], c = m[2];
  const float d = m[4], e = m[5], f = m[6];
  const float g = m[8], h = m[9], i = m[10];
  const float c00 = e * i - f * h, c01 = f * g - d * i, c02 = d * h - e * g;
  const float determinant = a * c00 + b * c01 + c * c02;
  // Squaring ignores the sign, so mirrored matrices pass, and the negated test also refuses NaN. A
  // uniform scale of 0.0001 passes (1e-24), one of 0.00001 does not (1e-30).
  if (!(determinant * determinant >= 1e-25f)) return false;
  // The inverse block is the transposed cofactor matrix over the determinant.
  const float block[9] = {
      c00 / determinant, (c * h - b * i) / determinant, (b * f - c * e) / determinant,
      c01 / determinant, (a * i - c * g) / determinant, (c * d - a * f) / determinant,
      c02 / determinant, (b * g - a * h) / determinant, (a * e - b * d) / determinant,
  };
  // Undoing p = A * q + t gives q = A⁻¹ * p - A⁻¹ * t. A scale of 2 with a move of 4 turns into a
  // scale of 0.5 with a move of -2.
  const Vector3f moved = MultiplyBlock(block, 3, Vector3f(m[3], m[7], m[11])) * -1.0f;
  const float rows[16] = {
      block[0], block[1], block[2], moved.x,  //
      block[3], block[4], block[5], moved.y,  //
      block[6], block[7], block[8], moved.z,  //
      0.0f,     0.0f,     0.0f,     1.0f,
  };
  std::copy_n(rows, 16, elements_);
  return true;
}

// Gauss-Jordan elimination: the row steps that turn work into the identity turn inverse from the
// identity into the result.
bool Matrix44f::invert() {
  float work[16];
  float inverse[16];
  std::copy_n(elements_, 16, work);
  std::copy_n(Identity.elements_, 16, inverse);
  const auto swapRows = [](float* m, int r1, int r2) {
    std::swap_ranges(m + r1 * 4, m + r1 * 4 + 4, m + r2 * 4);
  };
  for (int col = 0; col < 4; ++col) {
    // Taking the largest remaining value of the column as pivot limits rounding error and copes
    // with a zero on the diagonal.
    int pivotRow = col;
    for (int row = col + 1; row < 4; ++row)
      if (std::fabs(work[row * 4 + col]) > std::fabs(work[pivotRow * 4 + col])) pivotRow = row;
    // Kept as a copy because the division below overwrites the pivot's own element.
    const float pivot = work[pivotRow * 4 + col];
    if (!(std::fabs(pivot) > 0.0f)) return false;
    swapRows(work, col, pivotRow);
    swapRows(inverse, col, pivotRow);
    for (int k = 0; k < 4; ++k) {
      work[col * 4 + k] /= pivot;
      inverse[col * 4 + k] /= pivot;
    }
    for (int row = 0; row < 4; ++row) {
      const float factor = work[row * 4 + col];
      if (row == col || factor == 0.0f) continue;
      for (int k = 0; k < 4; ++k) {
        work[row * 4 + k] -= factor * work[col * 4 + k];
        inverse[row * 4 + k] -= factor * inverse[col * 4 + k];
      }
    }
  }
  std::copy_n(inverse, 16, elements_);
  return true;
}

void Matrix44f::TransformPoint(Vector3f& out, const Matrix44f& matrix, const Vector3f& point) {
  const float* m = matrix.elements_;
  const float w = m[12] * point.x + m[13] * point.y + m[14] * point.z + m[15];
  Vector3f result = MultiplyBlock(m, 4, point);
  result.Add(Vector3f(m[3], m[7], m[11]));
  // A point whose w is 0 has no finite image and keeps its undivided coordinates.
  if (w != 0.0f) result /= w;
  out = result;
}

// Unlike TransformPoint, leaves out translation and w, as suits a direction.
void Matrix44f::transformPoint(Vector3f& out, const Matrix44f& matrix, const Vector3f& direction) {
  out = MultiplyBlock(matrix.elements_, 4, direction);
}

// Comparing bits can separate matrices that transform alike: makeOrthoOffCenter with left = -right
// stores -0.0 in element 3, which differs from 0.0.
bool Matrix44f::operator==(const Matrix44f& other) const { return SameBits(*this, other); }

bool InvertMatrix44(Matrix44f& out, const Matrix44f& in) {
  const float* a = in.data();
  // 2×2 minors of the upper two rows (s) and of the lower two rows (c).
  const float s0 = a[0] * a[5] - a[4] * a[1];
  const float s1 = a[0] * a[6] - a[4] * a[2];
  const float s2 = a[0] * a[7] - a[4] * a[3];
  const float s3 = a[1] * a[6] - a[5] * a[2];
  const float s4 = a[1] * a[7] - a[5] * a[3];
  const float s5 = a[2] * a[7] - a[6] * a[3];
  const float c5 = a[10] * a[15] - a[14] * a[11];
  const float c4 = a[9] * a[15] - a[13] * a[11];
  const float c3 = a[9] * a[14] - a[13] * a[10];
  const float c2 = a[8] * a[15] - a[12] * a[11];
  const float c1 = a[8] * a[14] - a[12] * a[10];
  const float c0 = a[8] * a[13] - a[12] * a[9];
  // Each minor of the upper rows is paired with the one of the lower rows that uses the other two
  // columns. For a diagonal of 2, 2, 2, 1, s0 is 4 and c5 is 2, so det is 8 and the first inverse
  // element is 4 / 8 = 0.5.
  const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  const float cofactors[16] = {
      a[5] * c5 - a[6] * c4 + a[7] * c3,     -a[1] * c5 + a[2] * c4 - a[3] * c3,
      a[13] * s5 - a[14] * s4 + a[15] * s3,  -a[9] * s5 + a[10] * s4 - a[11] * s3,
      -a[4] * c5 + a[6] * c2 - a[7] * c1,    a[0] * c5 - a[2] * c2 + a[3] * c1,
      -a[12] * s5 + a[14] * s2 - a[15] * s1, a[8] * s5 - a[10] * s2 + a[11] * s1,
      a[4] * c4 - a[5] * c2 + a[7] * c0,     -a[0] * c4 + a[1] * c2 - a[3] * c0,
      a[12] * s4 - a[13] * s2 + a[15] * s0,  -a[8] * s4 + a[9] * s2 - a[11] * s0,
      -a[4] * c3 + a[5] * c1 - a[6] * c0,    a[0] * c3 - a[1] * c1 + a[2] * c0,
      -a[12] * s3 + a[13] * s1 - a[14] * s0, a[8] * s3 - a[9] * s1 + a[10] * s0,
  };
  float inverse[16];
  bool finite = det != 0.0f;
  for (int k = 0; k < 16 && finite; ++k) {
    inverse[k] = cofactors[k] / det;
    // Also catches a NaN determinant and one so small that the division overflows.
    finite = std::isfinite(inverse[k]);
  }
  // A singular matrix has no inverse; the identity keeps infinities and NaNs
  // out of whatever the caller builds from the result.
  if (!finite) {
    out.identity();
    return false;
  }
  std::copy_n(inverse, 16, out.data());
  return true;
}

// Scales the first three elements of the upper three rows; the fourth column and the bottom row
// pass through unchanged. These are rows, whereas MakeLookAt keeps its axes in columns.
Matrix44f NormalizedRows(const Matrix44f& in) {
  Matrix44f out = in;
  float* m = out.data();
  for (int row = 0; row < 3; ++row) {
    Vector3f axis(m[row * 4], m[row * 4 + 1], m[row * 4 + 2]);
    axis.Normalize();
    m[row * 4] = axis.x;
    m[row * 4 + 1] = axis.y;
    m[row * 4 + 2] = axis.z;
  }
  return out;
}

}  // namespace orvix::math
