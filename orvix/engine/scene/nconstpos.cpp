// Nconstpos: the subtree kept at the eye, turned with the parent but not
// moved with it, and left out of culling, picking and collision.
#include "orvix/engine/nconstpos.h"

#include "orvix/engine/render_collector.h"

namespace orvix::engine {

namespace {

void zeroTranslation(Matrix44& m) {
  float* e = m.data();
  e[3] = 0.0f;
  e[7] = 0.0f;
  e[11] = 0.0f;
}

}  // namespace

// The transform node's step with the parent's translation taken off, so the
// node's own translation survives, turned by the parent's rotation.
void Nconstpos::setMatrices(const Matrix44& parentWorld, const Matrix44&, bool notify) {
  parentRotation_ = parentWorld;
  zeroTranslation(parentRotation_);
  Matrix44 inverseRotation;
  orvix::math::InvertMatrix44(inverseRotation, parentRotation_);
  Ntransform::setMatrices(parentRotation_, inverseRotation, notify);
}

void Nconstpos::pickRay(PickQuery&) {}

void Nconstpos::pushTransform(RenderCollector& collector) {
  savedTransform_ = collector._world;
  savedBias_ = collector._priorityBias;
  collector._priorityBias += sortValue_;
  ++collector._cameraRelative;
  Matrix44 current;
  Matrix44::Multiply(current, collector._world, matrix_);
  zeroTranslation(current);
  collector._world = current;
}

void Nconstpos::popTransform(RenderCollector& collector) {
  collector._world = savedTransform_;
  collector._priorityBias = savedBias_;
  --collector._cameraRelative;
}

Nconstpos::Nconstpos_ScriptInterface& Nconstpos::Nconstpos_ScriptInterface::instance() {
  static Nconstpos_ScriptInterface table;
  return table;
}

Nconstpos::Nconstpos_ScriptInterface::Nconstpos_ScriptInterface()
    : ScriptInterfaceTable(&Ntransform::Ntransform_ScriptInterface::instance()) {}

}  // namespace orvix::engine
