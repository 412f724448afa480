// The pick test of a character: a ray against the box of its model (and of
// its mount while it rides), or against its collision cylinder.
#include <ode/ode.h>

#include <cmath>

#include "client/characters/client_char_base.h"
#include "orvix/engine/ntransform.h"
#include "orvix/math/ray_shape.h"

namespace client::characters {
namespace {

using orvix::math::Matrix44f;
using orvix::math::Vector3f;

// The boxes are tested with a ray this long, as good as without end.
constexpr float kBoxRayLength = 3e30f;
constexpr int kMaxPickContacts = 256;

bool finiteVector(const Vector3f& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The direction turned by the transpose of the matrix's rotation part.
Vector3f turnedBack(const Matrix44f& m, const Vector3f& d) {
  return Vector3f(m.get(0, 0) * d.x + m.get(1, 0) * d.y + m.get(2, 0) * d.z,
                  m.get(0, 1) * d.x + m.get(1, 1) * d.y + m.get(2, 1) * d.z,
                  m.get(0, 2) * d.x + m.get(1, 2) * d.y + m.get(2, 2) * d.z);
}

// The ray brought into the space of the matrix and tested against the box
// there; false when the matrix has no inverse.
bool pickBoxInSpace(const Matrix44f& space, const orvix::math::CentredBox& box,
                    const Vector3f& origin, const Vector3f& direction, float& outDistance) {
  Matrix44f inverse = space;
  if (!inverse.invert()) return false;
  orvix::math::PickRay ray;
  Matrix44f::TransformPoint(ray.origin, inverse, origin);
  ray.direction = turnedBack(space, direction);
  ray.length = kBoxRayLength;
  return orvix::math::intersectRayWithShape(box, ray, outDistance);
}

orvix::math::CentredBox centredBox(const orvix::engine::Box& box, const float scale[3]) {
  return {Vector3f(box.center[0] * scale[0], box.center[1] * scale[1], box.center[2] * scale[2]),
          Vector3f(box.extent[0] * scale[0], box.extent[1] * scale[1], box.extent[2] * scale[2])};
}

// Whether the ray passes by the world box of everything the transform
// holds (the model and the mount among it): such a ray meets neither of
// their boxes, and the scripts need not be asked for the model. An empty
// box (nothing loaded yet) rules nothing out.
bool passesTheWholeBody(CClientCharBase& c, const Vector3f& origin, const Vector3f& direction) {
  orvix::engine::Box world;
  c._transform->getWorldBox(world, true);
  const float* half = world.extent;
  if (!(half[0] > 0.0f || half[1] > 0.0f || half[2] > 0.0f)) return false;
  const orvix::math::CentredBox box{Vector3f(world.center[0], world.center[1], world.center[2]),
                                    Vector3f(half[0], half[1], half[2])};
  orvix::math::PickRay ray;
  ray.origin = origin;
  ray.direction = direction;
  ray.length = kBoxRayLength;
  float distance = 0.0f;
  return !orvix::math::intersectRayWithShape(box, ray, distance);
}

bool pickModelBox(CClientCharBase& c, const Vector3f& origin, const Vector3f& direction,
                  float& outDistance) {
  if (passesTheWholeBody(c, origin, direction)) return false;
  orvix::utils::AutoRef<orvix::engine::Ntransform> model;
  if (!c.getCharacter(model) || model == nullptr) return false;
  const orvix::engine::Box& box = model->getBoundingBox(true);
  // The world matrix without its scale, the scale carried by the box. An
  // axis without length has no direction to divide by: the box is flat
  // there and the model is not picked.
  Matrix44f unscaled = model->getWorldMatrix();
  float scale[3];
  bool usable = true;
  for (int axis = 0; axis < 3; ++axis) {
    const float x = unscaled.get(0, axis), y = unscaled.get(1, axis), z = unscaled.get(2, axis);
    scale[axis] = std::sqrt(x * x + y * y + z * z);
    if (!(scale[axis] > 0.0f) || !std::isfinite(scale[axis])) {
      usable = false;
      break;
    }
    for (int row = 0; row < 3; ++row)
      unscaled.set(row, axis, unscaled.get(row, axis) / scale[axis]);
  }
  if (usable && pickBoxInSpace(unscaled, centredBox(box, scale), origin, direction, outDistance))
    return true;
  if (!c._bUseMountNode || c._pMountModelConfig == nullptr || c._mountNode == nullptr) return false;
  const float unit[3] = {1.0f, 1.0f, 1.0f};
  return pickBoxInSpace(c._transform->getWorldMatrix(),
                        centredBox(c._mountNode->getBoundingBox(true), unit), origin, direction,
                        outDistance);
}

bool pickBodyCylinder(CClientCharBase& c, const Vector3f& origin, const Vector3f& direction,
                      float length) {
  if (c._body._geomBody == nullptr || c._body._geomBodyXform == nullptr) return false;
  dGeomID ray = dCreateRay(nullptr, length);
  dGeomRaySet(ray, origin.x, origin.y, origin.z, direction.x, direction.y, direction.z);
  dGeomCylinderSetParams(c._body._geomBody, c._body._fBodyRadius, c._body._fBodyHeight);
  dGeomSetPosition(c._body._geomBodyXform, c._vPosition.x,
                   c._vPosition.y + c._body._fBodyHeight * 0.5f, c._vPosition.z);
  dContactGeom contacts[kMaxPickContacts];
  const int found =
      dCollide(ray, c._body._geomBodyXform, kMaxPickContacts, contacts, sizeof(dContactGeom));
  dGeomDestroy(ray);
  return found > 0;
}

}  // namespace

bool CClientCharBase::pickTest(const Vector3f& origin, const Vector3f& direction, float length,
                               float& outDistance, bool useModelShape) {
  if (_transform == nullptr || !_bVisible) return false;
  // A ray without a direction, or with anything not finite, points nowhere.
  if (!finiteVector(origin) || !finiteVector(direction) || !std::isfinite(length)) return false;
  if (direction.x == 0.0f && direction.y == 0.0f && direction.z == 0.0f) return false;
  if (useModelShape) return pickModelBox(*this, origin, direction, outDistance);
  return pickBodyCylinder(*this, origin, direction, length);
}

}  // namespace client::characters
