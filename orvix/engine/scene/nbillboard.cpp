// Nbillboard: the billboard counters raised while the subtree is collected,
// no picking, and the camera-facing matrix of billboard batches.
#include "orvix/engine/nbillboard.h"

#include <memory>

#include "orvix/engine/render_collector.h"
#include "orvix/kernel/attrib_accessor.h"

namespace orvix::engine {

using orvix::math::Matrix44f;

namespace {

// Adds step to the counters that the type raises.
void moveCounters(RenderCollector& collector, int32_t type, int32_t step) {
  switch (type) {
    case 0:
      collector._billboard += step;
      collector._billboard2 += step;
      collector._billboard3 += step;
      break;
    case 1: collector._billboard += step; break;
    case 2: collector._billboard2 += step; break;
    case 3: collector._billboard3 += step; break;
    default: break;
  }
}

// The collector's hook: every billboard batch takes the full camera-facing
// matrix, whatever counter raised it.
void faceCamera(int, Matrix44f& world, const Matrix44f& cameraToWorld) {
  world = billboardMatrix(world, cameraToWorld);
}

}  // namespace

void installBillboardMatrix() { SetFaceCameraFunction(&faceCamera); }

Nbillboard::Nbillboard() { installBillboardMatrix(); }

// The camera's rotation placed at the world position. Applied to column
// vectors the rotation must act first: with the position put through the
// rotation as well, a billboard would wander round the origin as the
// camera turns.
Matrix44f billboardMatrix(const Matrix44f& world, const Matrix44f& cameraToWorld) {
  Matrix44f out = cameraToWorld;
  float* r = out.data();
  const float* w = world.data();
  r[3] = w[3];
  r[7] = w[7];
  r[11] = w[11];
  r[12] = r[13] = r[14] = 0.0f;
  r[15] = 1.0f;
  return out;
}

void Nbillboard::pickRay(PickQuery&) {}

void Nbillboard::pushTransform(RenderCollector& collector) {
  Ntransform::pushTransform(collector);
  pushedType_ = type_;
  moveCounters(collector, pushedType_, 1);
}

void Nbillboard::popTransform(RenderCollector& collector) {
  moveCounters(collector, pushedType_, -1);
  pushedType_ = -1;
  Ntransform::popTransform(collector);
}

Nbillboard::Nbillboard_ScriptInterface& Nbillboard::Nbillboard_ScriptInterface::instance() {
  static Nbillboard_ScriptInterface table;
  return table;
}

Nbillboard::Nbillboard_ScriptInterface::Nbillboard_ScriptInterface()
    : ScriptInterfaceTable(&Ntransform::Ntransform_ScriptInterface::instance()) {
  add(std::make_unique<orvix::kernel::PersistentAttribAccessor<Nbillboard, int32_t>>(
      "type", nullptr, &Nbillboard::setType, &Nbillboard::getType, 0));
}

}  // namespace orvix::engine
