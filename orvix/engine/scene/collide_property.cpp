// The collide property behind an ODE geometry's user data.
#include <ode/ode.h>

#include "orvix/engine/collide_property.h"

namespace orvix::engine {

CollideProperty* collidePropertyOf(void* geometry) {
  if (geometry == nullptr) return nullptr;
  return static_cast<CollideProperty*>(dGeomGetData(static_cast<dGeomID>(geometry)));
}

uint32_t collidePropertyMask(void* geometry, const orvix::math::Vector3f& point) {
  const CollideProperty* property = collidePropertyOf(geometry);
  return property != nullptr ? property->getCollideMask(point) : 0u;
}

}  // namespace orvix::engine
