// Ntransform: world matrices pushed to the subtree, boxes in the parent's
// space, and the transform operations that report every change.
#include "orvix/engine/ntransform.h"

namespace orvix::engine {

using orvix::math::Vector3f;

// World is parent times local: under an unturned, unscaled parent at x = 10, a local offset of 2
// puts the node at 12. The parent's matrix is kept so that transformChanged can rebuild the
// subtree later without asking the parent. The new world matrix is stored before physics and the
// children are told.
void Ntransform::setMatrices(const Matrix44& parentWorld, const Matrix44&, bool notify) {
  parentWorld_ = parentWorld;
  Matrix44 world;
  Matrix44::Multiply(world, parentWorld, matrix_);
  Matrix44 inverseWorld;
  orvix::math::InvertMatrix44(inverseWorld, world);
  setWorldMatrixOnly(world, inverseWorld);
  if (notify && physicsSync()) syncPhysics();
  // Children get the narrowed flag, so a node whose physicsSync() is false passes false down even
  // when its caller asked for notification.
  for (const NodeRef& child : children())
    child->setMatrices(world, inverseWorld, notify && physicsSync());
}

// The parent's boxes only grow here: a node that moved away from part of
// its parent's box leaves that part in until the parent is recomputed.
void Ntransform::transformChanged() {
  Matrix44 parentInverse;
  orvix::math::InvertMatrix44(parentInverse, parentWorld_);
  // matrix_ must already hold the new value here, which is why the operations below call their
  // Transform counterpart first. The box follows from the same matrix, and the parent is told
  // last, because it reads the box just stored.
  setMatrices(parentWorld_, parentInverse, true);
  parentSpaceBox_ = getBoundingBox(true).transformed(matrix_);
  if (auto* parent = dynamic_cast<Group*>(getParent())) parent->expandBounds(this);
}

// Without refresh the stored box comes back even when the bounds are dirty; expandBounds relies on
// this to avoid a recomputation for each step up.
const Box& Ntransform::getParentSpaceBox(bool refresh) {
  if (refresh && isBoundsDirty()) getBoundingBox(true);
  return parentSpaceBox_;
}

bool Ntransform::updateBounds() {
  const bool settled = Group::updateBounds();
  refreshParentSpaceBox();
  return settled;
}

// Climbs only as far as the growth matters: a box of 0 to 10 on x that meets a child at 8 to 12
// becomes 0 to 12 and goes on to the parent, while a child at 3 to 5 ends the climb here.
void Ntransform::expandBounds(Node* child) {
  if (child == nullptr) return;
  const Box& childBox = child->getParentSpaceBox(false);
  if (box().contains(childBox)) return;
  box() = Box::unite(box(), childBox);
  refreshParentSpaceBox();
  if (auto* parent = dynamic_cast<Group*>(getParent())) parent->expandBounds(this);
}

void Ntransform::identity() {
  Transform::identity();
  transformChanged();
}

void Ntransform::setMatrix(const float* m) {
  Transform::setMatrix(m);
  transformChanged();
}

void Ntransform::setInverseMatrix(const float* m) {
  Transform::setInverseMatrix(m);
  transformChanged();
}

void Ntransform::setTranslation(const Vector3f& t) {
  // The offset sits in elements 3, 7 and 11. A copy is edited and passed to setMatrix, so the
  // change is stored and reported in one place.
  Matrix44 moved = matrix_;
  float* m = moved.data();
  m[3] = t.x;
  m[7] = t.y;
  m[11] = t.z;
  setMatrix(m);
}

void Ntransform::translate(const Vector3f& t) {
  Matrix44 moved = matrix_;
  float* m = moved.data();
  m[3] += t.x;
  m[7] += t.y;
  m[11] += t.z;
  setMatrix(m);
}

void Ntransform::reserved10(int32_t, int32_t, int32_t) { transformChanged(); }
void Ntransform::reserved12(int32_t, int32_t, int32_t) { transformChanged(); }
void Ntransform::reserved14(int32_t, int32_t, int32_t) { transformChanged(); }

void Ntransform::rotateByInversePost(const Vector3f& axis, float angle) {
  Transform::rotateByInversePost(axis, angle);
  transformChanged();
}

void Ntransform::rotate(const Vector3f& axis, float angle) {
  Transform::rotate(axis, angle);
  transformChanged();
}

void Ntransform::rotateByInversePre(const Vector3f& axis, float angle) {
  Transform::rotateByInversePre(axis, angle);
  transformChanged();
}

void Ntransform::lookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                        float targetZ, float upX, float upY, float upZ) {
  Transform::lookAt(eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
  transformChanged();
}

void Ntransform::setPose(const Vector3f& position, const Vector3f& axis, float angle) {
  Transform::setPose(position, axis, angle);
  transformChanged();
}

void Ntransform::setPoseEx(const Vector3f& position, int32_t a, int32_t b, int32_t c) {
  Transform::setPoseEx(position, a, b, c);
  transformChanged();
}

}  // namespace orvix::engine
