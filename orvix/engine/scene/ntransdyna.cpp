// Ntransdyna: its state, the rest matrix, reset and pause, the subtree
// restart and the setters with their effects.
#include "orvix/engine/ntransdyna.h"

#include <algorithm>
#include <cmath>

namespace orvix::engine {

using orvix::math::Vector3f;

namespace {

NtransdynaHooks g_hooks;

// The axis scaled to length 1; one shorter than 1e-5 stays as it is, and
// so does one of length 1 within what six decimals keep, so that an axis
// read back from a scene file is the one that was saved.
Vector3f normalisedAxis(const Vector3f& axis) {
  Vector3f out = axis;
  if (std::fabs(out.LengthSquared() - 1.0f) > 1e-5f) out.Normalize();
  return out;
}

}  // namespace

void SetNtransdynaHooks(const NtransdynaHooks& hooks) { g_hooks = hooks; }
const NtransdynaHooks& GetNtransdynaHooks() { return g_hooks; }

Ntransdyna::Ntransdyna() { setNodeTime(0.0f); }

void Ntransdyna::reset() { restart(false); }

// The rest matrix goes back through the transform node, so the subtree's
// world matrices follow.
void Ntransdyna::restart(bool fromPause) {
  if (!fromPause) paused_ = false;
  setMatrix(baseMatrix_.data());
  setNodeTime(0.0f);
  if (!fromPause && state_ != kWaiting) {
    state_ = kWaiting;
    queueUpdateStateChange();
    propagateUpdateEnabled();
  }
  scale_.Set(1.0f, 1.0f, 1.0f);
  offset_.Zero();
  velocity_ = translation_;
  rotAngle_ = 0.0f;
  rotAbsAngle_ = 0.0f;
  arrived_ = false;
  if (!fromPause) collided_ = false;
  for (const NodeRef& child : std::vector<NodeRef>(children())) restartSubtree(child.get());
  queueUpdateStateChange();
}

void Ntransdyna::restartSubtree(Node* node) {
  if (node == nullptr) return;
  node->setNodeTime(0.0f);
  auto* group = dynamic_cast<Group*>(node);
  if (group == nullptr) return;
  if (auto* dyna = dynamic_cast<Ntransdyna*>(node)) {
    dyna->reset();
    return;
  }
  if (g_hooks.restartEffect != nullptr) g_hooks.restartEffect(node);
  for (const NodeRef& child : std::vector<NodeRef>(group->children())) restartSubtree(child.get());
}

// Pausing freezes the node where it stands: that place becomes the rest
// matrix, so the restart that follows does not throw it back to where its
// motion began. Unpausing restarts the motion from there.
void Ntransdyna::setAttribPause(const int32_t& value) {
  const bool pause = value != 0;
  if (pause) baseMatrix_ = matrix_;
  paused_ = pause;
  restart(true);
}

void Ntransdyna::setAttribStartTime(const float& value) {
  startTime_ = value;
  reset();
}

void Ntransdyna::setAttribDuration(const float& value) {
  duration_ = value;
  queueUpdateStateChange();
}

void Ntransdyna::setAttribScaling(const Vec3& value) {
  scaling_ = fromAttrib(value);
  scale_.Set(1.0f, 1.0f, 1.0f);
}

void Ntransdyna::setAttribTranslation(const Vec3& value) {
  translation_ = fromAttrib(value);
  velocity_ = translation_;
  offset_.Zero();
}

void Ntransdyna::setAttribRotateAxis(const Vec3& value) {
  rotateAxis_ = normalisedAxis(fromAttrib(value));
  rotAngle_ = 0.0f;
}

void Ntransdyna::setAttribRotateAbsAxis(const Vec3& value) {
  rotateAbsAxis_ = normalisedAxis(fromAttrib(value));
  rotAbsAngle_ = 0.0f;
}

void Ntransdyna::setArcFrame(const float coefficients[3], const Matrix44& frame) {
  if (!arcCurve_) arcCurve_ = std::make_unique<float[]>(3);
  std::copy_n(coefficients, 3, arcCurve_.get());
  arcFrame_ = frame;
}

void Ntransdyna::setBaseMatrix(const Matrix44& matrix) {
  const bool wasPaused = paused_;
  paused_ = true;  // transformChanged takes the new matrix as the rest matrix
  setMatrix(matrix.data());
  const float* m = matrix.data();
  arcOrigin_.Set(m[3], m[7], m[11]);
  paused_ = wasPaused;
}

void Ntransdyna::setInitialVelocity(const Vector3f& velocity) {
  if (velocity.LengthSquared() > 0.001f) {
    initialVelocity_ = velocity;
    hasInitialVelocity_ = true;
  }
}

void Ntransdyna::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                    RenderCollector* collector) {
  if (state_ == kRunning) Group::collectRenderDatas(device, collector);
}

bool Ntransdyna::needsUpdate() { return isUpdateEnabledFlag() && state_ != kFinished && !paused_; }

bool Ntransdyna::isUpdateEnabled() { return isUpdateEnabledFlag() && state_ == kRunning; }

void Ntransdyna::transformChanged() {
  Ntransform::transformChanged();
  if (paused_) baseMatrix_ = matrix_;
}

bool Ntransdyna::loadAttribute(TiXmlElement* element) {
  Node::loadAttribute(element);
  baseMatrix_ = matrix_;
  return true;
}

// The animated matrix is put aside without telling the subtree: the save
// only reads it.
bool Ntransdyna::saveAttribute(TiXmlElement* element) {
  const Matrix44 animated = matrix_;
  orvix::geometry::Transform::setMatrix(baseMatrix_.data());
  const bool saved = Ntransform::saveAttribute(element);
  orvix::geometry::Transform::setMatrix(animated.data());
  return saved;
}

}  // namespace orvix::engine
