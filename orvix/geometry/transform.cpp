/*
 * Keeps a 4x4 matrix beside its inverse, so that points can be mapped either way without inverting
 * on each call. An operation edits whichever of the two suits it and then derives the other:
 * setMatrix, rotate and lookAt edit matrix_ and call updateInverse, while setInverseMatrix,
 * translate and the rotateByInverse methods edit inverse_ and call updateMatrix.
 */
#include "orvix/geometry/transform.h"

namespace orvix::geometry {

namespace {

// The caller must supply 16 floats; they are copied in the same order, without transposing.
Matrix44f FromFloats(const float* m) {
  Matrix44f matrix;
  for (int i = 0; i < 16; ++i) matrix.data()[i] = m[i];
  return matrix;
}

Matrix44f Translation(const Vector3f& t) {
  Matrix44f matrix;
  matrix.MakeTranslation(t.x, t.y, t.z);
  return matrix;
}

Matrix44f Rotation(const Vector3f& axis, float angle) {
  Matrix44f matrix;
  matrix.MakeRotation(angle, axis.x, axis.y, axis.z);
  return matrix;
}

}  // namespace

void Transform::identity() {
  matrix_.identity();
  inverse_.identity();
}

Vector3f Transform::getTranslation() const {
  // With four elements per row, 3, 7 and 11 are the last column of the first three rows.
  const float* m = matrix_.data();
  return {m[3], m[7], m[11]};
}

Vector3f Transform::transformPoint(const Vector3f& point) const {
  Vector3f out;
  Matrix44f::TransformPoint(out, matrix_, point);
  return out;
}

Vector3f Transform::inverseTransformPoint(const Vector3f& point) const {
  Vector3f out;
  Matrix44f::TransformPoint(out, inverse_, point);
  return out;
}

void Transform::setMatrix(const float* m) {
  matrix_ = FromFloats(m);
  updateInverse();
}

void Transform::setInverseMatrix(const float* m) {
  inverse_ = FromFloats(m);
  updateMatrix();
}

void Transform::setTranslation(const Vector3f& t) {
  float* m = matrix_.data();
  m[3] = t.x;
  m[7] = t.y;
  m[11] = t.z;
}

void Transform::translate(const Vector3f& t) {
  // The inverse undoes the move, so it takes the negated offset: (5, 0, 0) goes in as (-5, 0, 0),
  // and inverting gives matrix_ the positive move.
  inverse_.PreMultiply(Translation(Vector3f(-t.x, -t.y, -t.z)));
  updateMatrix();
}

void Transform::rotateByInversePost(const Vector3f& axis, float angle) {
  inverse_.PostMultiply(Rotation(axis, angle));
  updateMatrix();
}

void Transform::rotate(const Vector3f& axis, float angle) {
  matrix_.PreMultiply(Rotation(axis, angle));
  updateInverse();
}

void Transform::rotateByInversePre(const Vector3f& axis, float angle) {
  // The angle is negated for the same reason: turning inverse_ by -angle turns matrix_ by +angle.
  inverse_.PreMultiply(Rotation(axis, -angle));
  updateMatrix();
}

void Transform::lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                       float targetZ, float upX, float upY, float upZ) {
  matrix_.MakeLookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
  updateInverse();
}

void Transform::setPose(const Vector3f& position, const Vector3f& axis, float angle) {
  inverse_.identity();
  setTranslation(position);
  rotate(axis, angle);
}

void Transform::setPoseEx(const Vector3f& position, int32_t a, int32_t b, int32_t c) {
  inverse_.identity();
  setTranslation(position);
  reserved12(a, b, c);
}

// Call this after editing matrix_ and updateMatrix after editing inverse_; the wrong one would
// overwrite the edit.
void Transform::updateInverse() { orvix::math::InvertMatrix44(inverse_, matrix_); }

void Transform::updateMatrix() { orvix::math::InvertMatrix44(matrix_, inverse_); }

}  // namespace orvix::geometry
