// The character's collision cylinder and its size.
#include "client/characters/char_body.h"

#include <ode/ode.h>

#include <algorithm>
#include <cmath>

#include "orvix/engine/collision_library.h"
#include "orvix/kernel/logger.h"

namespace client::characters {
namespace {

// Exclusive lower bound for height and radius, and the margin by which the step height's cap stays
// under the height.
constexpr float kSmallestSize = 0.01f;

bool usableSize(float value) { return std::isfinite(value) && value > kSmallestSize; }

}  // namespace

CharBody::CharBody() {
  orvix::engine::startCollisionLibrary();
  _geomBodyXform = dCreateGeomTransform(nullptr);
  dGeomTransformSetCleanup(_geomBodyXform, 1);  // the cylinder goes with its holder
  dMatrix3 upright;
  // A quarter turn about x, in radians, stands the cylinder up: ODE lays its axis along z.
  dRFromAxisAndAngle(upright, 1, 0, 0, 1.571);
  dGeomSetRotation(_geomBodyXform, upright);
  _geomBody = dCreateCylinder(nullptr, 1, 1);
  // Replaces the 1 by 1 placeholder size, so the cylinder must exist by now.
  setBodySize(1.9f, 0.5f);
  dGeomTransformSetGeom(_geomBodyXform, _geomBody);
}

CharBody::~CharBody() {
  if (_geomBodyXform != nullptr) dGeomDestroy(_geomBodyXform);
}

bool CharBody::setBodySize(float height, float radius) {
  // Both values are checked before anything is stored, so a refused call changes nothing.
  if (!usableSize(height) || !usableSize(radius)) {
    orvix::kernel::LogInfo(
        "[CClientCharBase::setBodySize] height %g or radius %g is no body size; the body keeps "
        "%g, %g\r\n",
        height, radius, _fBodyHeight, _fBodyRadius);
    return false;
  }
  _fBodyHeight = height;
  _fBodyRadius = radius;
  // Height 1.9 and radius 0.5 give max(0.57, 0.596) = 0.596, under the 1.89 cap; the 0.4 floor is
  // applied last.
  _fStepHeight =
      std::max(0.4f, std::min(std::max(0.3f * height, 1.192f * radius), height - kSmallestSize));
  if (_geomBody != nullptr) dGeomCylinderSetParams(_geomBody, radius, height);
  return true;
}

float CharBody::getStepCheckHeight() const {
  return 0.9f * (_fBodyHeight > 0.00001f ? _fBodyHeight : 2.0f);
}

}  // namespace client::characters
