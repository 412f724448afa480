// The collide property behind an ODE geometry's user data.
#include <ode/ode.h>

#include "orvix/engine/collide_property.h"

namespace orvix::engine {

CollideProperty* collidePropertyOf(void* geometry) {
  if (geometry == nullptr) return nullptr;
  return static_cast<CollideProperty*>(dGeomGetData(static_cast<dGeomID>(geometry)));
}

uint32_t collidePropertyFlags(void* geometry) {
  CollideProperty* property = collidePropertyOf(geometry);
  return property != nullptr ? property->getFlags(0) : 0u;
}

}  // namespace orvix::engine
