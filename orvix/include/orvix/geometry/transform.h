#pragma once
// A 4×4 transformation matrix that always carries its inverse: every change
// of one recomputes the other, except setTranslation. Matrices are row-major
// and act on column vectors (the translation is in the last column). Scene
// nodes and cameras embed one and override its operations.
#include <cstdint>

#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::geometry {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

class Transform {
 public:
  Transform() = default;

  // Both matrices become the identity.
  virtual void identity();
  virtual const float* getMatrix() const { return matrix_.data(); }
  virtual const float* getInverseMatrix() const { return inverse_.data(); }
  // Elements (0,3), (1,3), (2,3).
  virtual Vector3f getTranslation() const;
  // The point through the matrix with the projective divide (left undivided
  // when the fourth component is 0).
  virtual Vector3f transformPoint(const Vector3f& point) const;
  virtual Vector3f inverseTransformPoint(const Vector3f& point) const;
  // Sets one matrix and recomputes the other. A singular matrix gets the
  // identity as its counterpart, so nothing infinite enters a transform.
  virtual void setMatrix(const float* m);
  virtual void setInverseMatrix(const float* m);
  // Writes the translation of the matrix only; the inverse is left as it was.
  virtual void setTranslation(const Vector3f& t);
  // Moves along the object's own axes: the matrix becomes matrix × T(t).
  virtual void translate(const Vector3f& t);
  virtual void reserved10(int32_t, int32_t, int32_t) {}
  // inverse := inverse × R(axis, angle), then the matrix from it.
  virtual void rotateByInversePost(const Vector3f& axis, float angle);
  virtual void reserved12(int32_t, int32_t, int32_t) {}
  // Turns about an axis of the parent's frame: matrix := R(axis, angle) × matrix.
  virtual void rotate(const Vector3f& axis, float angle);
  virtual void reserved14(int32_t, int32_t, int32_t) {}
  // Turns about an axis of the object's own frame: matrix := matrix × R.
  virtual void rotateByInversePre(const Vector3f& axis, float angle);
  // The frame of a viewer at the eye looking at the target.
  virtual void lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                      float targetZ, float upX, float upY, float upZ);
  // inverse := identity, then setTranslation(position) and rotate(axis,
  // angle), both through the virtual table.
  virtual void setPose(const Vector3f& position, const Vector3f& axis, float angle);
  // inverse := identity, then setTranslation(position) and reserved12 with
  // the three values, both through the virtual table.
  virtual void setPoseEx(const Vector3f& position, int32_t a, int32_t b, int32_t c);

 protected:
  // Recompute one matrix from the other.
  void updateInverse();
  void updateMatrix();

  Matrix44f matrix_;
  Matrix44f inverse_;
};

}  // namespace orvix::geometry
