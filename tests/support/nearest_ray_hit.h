#pragma once
// The nearest hit of a ray cast into a collision space, with the collide
// mask of the geometry it hits there (0 for a geometry without a collide
// property) and the point.
#include <ode/ode.h>

#include "orvix/engine/collide_property.h"
#include "orvix/math/vector3f.h"

namespace orvix::test {

struct RayHit {
  bool hit = false;
  float depth = 0;  // along the ray
  uint32_t mask = 0;
  orvix::math::Vector3f point;
};

inline RayHit NearestRayHit(dSpaceID space, const orvix::math::Vector3f& from,
                            const orvix::math::Vector3f& direction, float length) {
  RayHit best;
  dGeomID ray = dCreateRay(nullptr, length);
  dGeomRaySet(ray, from.x, from.y, from.z, direction.x, direction.y, direction.z);
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(space), &best,
                 [](void* data, dGeomID r, dGeomID o) {
                   auto* b = static_cast<RayHit*>(data);
                   dContactGeom contacts[8];
                   const int n = dCollide(r, o, 8, contacts, sizeof(dContactGeom));
                   for (int c = 0; c < n; ++c) {
                     if (b->hit && contacts[c].depth >= b->depth) continue;
                     b->hit = true;
                     b->depth = static_cast<float>(contacts[c].depth);
                     b->point = orvix::math::Vector3f(static_cast<float>(contacts[c].pos[0]),
                                                      static_cast<float>(contacts[c].pos[1]),
                                                      static_cast<float>(contacts[c].pos[2]));
                     b->mask = orvix::engine::collidePropertyMask(
                         contacts[c].g1 == r ? contacts[c].g2 : contacts[c].g1, b->point);
                   }
                 });
  dGeomDestroy(ray);
  return best;
}

}  // namespace orvix::test
