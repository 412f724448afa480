#pragma once
// 3×3 float matrix, a plain value of nine floats stored row after row. It
// acts on column vectors: a vector v becomes M·v.

namespace orvix::math {

class Matrix33f {
 public:
  // The identity.
  Matrix33f();
  // From nine floats row after row.
  explicit Matrix33f(const float (&rowMajor)[9]);

  // Element (row, col), stored at row × 3 + col. A row or column outside 0..2
  // reads 0 and writes nothing.
  float get(int row, int col) const;
  void set(int row, int col, float value);

  // The nine floats row after row.
  const float* data() const { return elements_; }
  float* data() { return elements_; }

  // Sets the identity.
  void identity();
  // All nine elements 0 (not the identity).
  void Zero();
  void Assign(const Matrix33f& other) { *this = other; }

  // The rotation by angle radians about the axis (x, y, z), counter-clockwise
  // when the axis points at the viewer. The axis is normalised; one shorter
  // than 0.00001 (or with a NaN component) gives the identity.
  void MakeRotation(float angle, float x, float y, float z);
  // The diagonal matrix (x, y, z).
  void MakeScale(float x, float y, float z);

  // Bit-for-bit comparison: 0.0 and -0.0 differ, a NaN equals the same NaN.
  bool operator==(const Matrix33f& other) const;
  bool operator!=(const Matrix33f& other) const { return !(*this == other); }

 private:
  float elements_[9];
};

}  // namespace orvix::math
