#pragma once
// 4×4 float matrix, a plain value of sixteen floats stored row after row.
// It acts on column vectors: a point p becomes M·p, so a translation sits in
// the last column (elements 3, 7 and 11) and the product A·B applies B first.
#include "orvix/math/vector3f.h"

namespace orvix::math {

class Matrix44f {
 public:
  // The identity, as a shared constant.
  static const Matrix44f Identity;

  // The identity.
  constexpr Matrix44f() : elements_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
  // From sixteen floats row after row.
  explicit Matrix44f(const float (&rowMajor)[16]);

  // Element (row, col), stored at row × 4 + col. A row or column outside 0..3
  // reads 0 and writes nothing.
  float get(int row, int col) const;
  void set(int row, int col, float value);

  // The sixteen floats row after row.
  const float* data() const { return elements_; }
  float* data() { return elements_; }

  // Sets the identity.
  void identity() { *this = Identity; }
  // All sixteen elements 0 (not the identity).
  void Zero();
  void Assign(const Matrix44f& other) { *this = other; }

  // The rotation by angle radians about the axis (x, y, z), counter-clockwise
  // when the axis points at the viewer, with 0 in the rest of the last row and
  // column and 1 in the corner. The axis is normalised; one shorter than
  // 0.00001 (or with a NaN component) gives the identity.
  void MakeRotation(float angle, float x, float y, float z);
  // The identity with (x, y, z) in the last column.
  void MakeTranslation(float x, float y, float z);
  // The diagonal matrix (x, y, z, 1).
  void MakeScale(float x, float y, float z);
  // The placement of a camera at the eye looking at the target: the columns
  // are its right, up and backward axes and the eye position, the last row
  // (0, 0, 0, 1). The camera looks along the negated third column. Each axis is
  // divided by its length only when that length is above 0, so degenerate
  // input gives zero columns rather than NaNs.
  void MakeLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                  float upX, float upY, float upZ);

  // Right-handed off-centre perspective projection with depth mapped to 0..1.
  // False, with the matrix unchanged, when left = right, bottom = top or
  // near = far.
  bool makePerspectiveOffCenter(float left, float right, float bottom, float top, float zNear,
                                float zFar);
  // Right-handed off-centre orthographic projection with depth mapped to 0..1.
  // False, with the matrix unchanged, on the same degenerate extents.
  bool makeOrthoOffCenter(float left, float right, float bottom, float top, float zNear,
                          float zFar);

  // out = a · b. out may be a or b.
  static void Multiply(Matrix44f& out, const Matrix44f& a, const Matrix44f& b);
  // This becomes this · other.
  void PostMultiply(const Matrix44f& other) { Multiply(*this, *this, other); }
  // This becomes other · this.
  void PreMultiply(const Matrix44f& other) { Multiply(*this, other, *this); }
  // The same as PostMultiply, respectively PreMultiply.
  void multiply(const Matrix44f& other) { PostMultiply(other); }
  void multiplyInPlace(const Matrix44f& other) { PreMultiply(other); }

  void transpose();
  // Inverts a rotation-and-translation transform in place: the upper 3×3
  // block by cofactors, the translation as −R⁻¹·t, the last row (0, 0, 0, 1).
  // False, with nothing changed, when the block's squared determinant is below
  // 1e-25.
  bool invertAffine();
  // The general inverse in place, by Gauss-Jordan elimination with partial
  // pivoting. False, with nothing changed, when a pivot is zero.
  bool invert();

  // out = the first three components of M·(point, 1), each divided by the
  // fourth; when the fourth is 0 (a point at infinity) they are left
  // undivided. out may be point.
  static void TransformPoint(Vector3f& out, const Matrix44f& matrix, const Vector3f& point);
  // out = the upper-left 3×3 block of the matrix times the vector: a direction
  // is turned and scaled, never moved. out may be the input.
  static void transformPoint(Vector3f& out, const Matrix44f& matrix, const Vector3f& direction);

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Matrix44f& other) const;
  bool operator!=(const Matrix44f& other) const { return !(*this == other); }

 private:
  float elements_[16];
};

inline constexpr Matrix44f Matrix44f::Identity{};

// out = the inverse of in, by cofactors divided by the determinant. When the
// determinant is 0 or not finite the result is false and out becomes the
// identity, so no infinities or NaNs leak into transforms. out may be in.
bool InvertMatrix44(Matrix44f& out, const Matrix44f& in);

// in with the first three elements of each of its first three rows made of
// unit length (a scaled rotation without its scale); the rest as in in.
Matrix44f NormalizedRows(const Matrix44f& in);

}  // namespace orvix::math
