// Ntransdyna's motion: the time window, the flights toward a target, the
// free motion (growth, spin, velocity, absolute spin), facing the motion,
// and the effect placed where the path first hits collision geometry.
#include <cmath>

#include "orvix/engine/ntransdyna.h"

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

Vector3f positionOf(const Matrix44& m) {
  const float* e = m.data();
  return {e[3], e[7], e[11]};
}

void setPosition(Matrix44& m, const Vector3f& p) {
  float* e = m.data();
  e[3] = p.x;
  e[7] = p.y;
  e[11] = p.z;
}

Vector3f difference(const Vector3f& a, const Vector3f& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

bool isZero(const Vector3f& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

Matrix44 rotationAbout(const Vector3f& axis, float angle) {
  Matrix44 out;
  out.MakeRotation(angle, axis.x, axis.y, axis.z);
  return out;
}

}  // namespace

bool Ntransdyna::advanceState() {
  const float t = getNodeTime();
  State next = kRunning;
  if (t < startTime_)
    next = kWaiting;
  else if (duration_ >= 0.01f && t - startTime_ > duration_)
    next = kFinished;
  if (next != state_) {
    state_ = next;
    queueUpdateStateChange();
    propagateUpdateEnabled();
  }
  return state_ == kRunning;
}

void Ntransdyna::updateTime(uint32_t tick, float dt) {
  if (paused_) {
    baseMatrix_ = matrix_;
    Ntransform::updateTime(tick, dt);
    return;
  }
  frameInterval_ = dt;
  if (!advanceState()) {
    Ntransform::updateTime(tick, dt);
    return;
  }
  Matrix44 local = baseMatrix_;
  bool changed = moveTarget_ ? flightMatrix(local, getNodeTime(), dt) : freeMotionMatrix(local, dt);
  if (faceMotion_ && faceTheMotion(local)) changed = true;
  if (changed) {
    const Vector3f from = positionOf(getWorldMatrix());
    setMatrix(local.data());
    const Vector3f to = positionOf(getWorldMatrix());
    if (!effectOnCollided.empty() && !collided_) castForCollision(from, to);
  }
  Ntransform::updateTime(tick, dt);
}

// The new placement is found in world space and turned into a local matrix
// through the parent's inverse world matrix.
bool Ntransdyna::flightMatrix(Matrix44& local, float t, float dt) {
  if (targetNode_) moveTargetPos = toAttrib(positionOf(targetNode_->getWorldMatrix()));
  const Vector3f target = fromAttrib(moveTargetPos);
  const Vector3f here = positionOf(getWorldMatrix());
  Matrix44 world = getWorldMatrix();
  if (arcCurve_) {
    const float* curve = arcCurve_.get();
    const float d = moveTargetSpeed * std::cos(moveTargetAngle) * t;
    Vector3f q(d, curve[0] * d * d + curve[1] * d + curve[2], 0.0f);
    Matrix44::transformPoint(q, arcFrame_, q);  // the frame's turn only
    q.Add(arcOrigin_);
    setPosition(world, q);
  } else {
    Vector3f step;
    Vector3f toTarget = difference(target, here);
    const float distance = toTarget.length();
    toTarget.Normalize();
    if (homingRate > 1e-5f) {
      Vector3f v = hasInitialVelocity_ ? initialVelocity_ : Vector3f();
      if (homingStart > 1e-5f && homingStart >= t) {
        step = v * dt;
      } else {
        v.Add(toTarget * ((t - homingStart - dt) * homingRate));
        step = v * dt;
        const float stepLength = step.length();
        if (stepLength > distance) {
          step.Mul(distance / stepLength);
          arrived_ = true;
        }
        if (distance <= 0.01f) arrived_ = true;
      }
    } else {
      float length = moveTargetSpeed * dt;
      if (distance <= 1e-5f || length > distance) {
        length = std::fmin(length, distance);
        arrived_ = true;
      }
      step = toTarget * length;
    }
    Vector3f moved = here;
    moved.Add(step);
    setPosition(world, moved);
  }
  local = world;
  if (Node* parent = getParent()) Matrix44::Multiply(local, parent->getInverseWorldMatrix(), world);
  return true;
}

// The local motion A (scale, then spin, then offset) acts inside the rest
// matrix; the absolute spin turns the whole placement about the axis
// through the parent's origin.
bool Ntransdyna::freeMotionMatrix(Matrix44& local, float dt) {
  Matrix44 motion;
  bool changed = false;
  if (!isZero(scaling_)) {
    scale_.Add(scaling_ * dt);
    motion.MakeScale(scale_.x, scale_.y, scale_.z);
    changed = true;
  }
  if (rotSpeed_ != 0.0f) {
    rotAngle_ += rotSpeed_ * dt;
    Matrix44::Multiply(motion, rotationAbout(rotateAxis_, rotAngle_), motion);
    changed = true;
  }
  if (!isZero(acceleration_)) velocity_.Add(acceleration_ * dt);
  if (!isZero(velocity_)) {
    offset_.Add(velocity_ * dt);
    Vector3f moved = positionOf(motion);
    moved.Add(offset_);
    setPosition(motion, moved);
    changed = true;
  }
  if (changed) Matrix44::Multiply(local, local, motion);
  if (rotAbsSpeed_ != 0.0f) {
    rotAbsAngle_ += rotAbsSpeed_ * dt;
    Matrix44::Multiply(local, rotationAbout(rotateAbsAxis_, rotAbsAngle_), local);
    changed = true;
  }
  return changed;
}

// The node's +z axis turns along this frame's motion (or the last one seen
// when it stands still); scaling and spin of the new matrix are dropped.
// The up vector carries over from frame to frame, replaced when the motion
// runs along it.
bool Ntransdyna::faceTheMotion(Matrix44& local) {
  Vector3f back = difference(positionOf(matrix_), positionOf(local));
  if (!isZero(back)) {
    lastMotionDir_ = back;
    hasLastMotionDir_ = true;
  } else if (hasLastMotionDir_) {
    back = lastMotionDir_;
  }
  if (isZero(back)) return false;
  Vector3f n = back;
  n.Normalize();
  if (std::fabs(n.Dot(faceUp_)) > 0.9999f) {
    if (std::fabs(faceUp_.x) < 1e-5f)
      faceUp_.x = 1.0f;
    else if (std::fabs(faceUp_.y) < 1e-5f)
      faceUp_.y = 1.0f;
    else if (std::fabs(faceUp_.z) < 1e-5f)
      faceUp_.z = 1.0f;
    else
      faceUp_.x += 1.0f;
  }
  Matrix44 facing;
  facing.MakeLookAt(0, 0, 0, n.x, n.y, n.z, faceUp_.x, faceUp_.y, faceUp_.z);
  const float* e = facing.data();
  faceUp_.Set(e[1], e[5], e[9]);
  setPosition(facing, positionOf(local));
  local = facing;
  return true;
}

}  // namespace orvix::engine
