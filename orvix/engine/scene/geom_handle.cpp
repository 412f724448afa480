// GeomHandle: one geometry made, held and destroyed.
#include "orvix/engine/geom_handle.h"

#include <ode/ode.h>

#include "orvix/engine/collision_library.h"

namespace orvix::engine {

GeomHandle::GeomHandle(Ray ray) {
  startCollisionLibrary();
  geom = dCreateRay(nullptr, ray.length);
}

GeomHandle::GeomHandle(Transform transform) {
  startCollisionLibrary();
  geom = dCreateGeomTransform(transform.space);
}

GeomHandle::~GeomHandle() {
  if (geom != nullptr) dGeomDestroy(geom);
}

void GeomHandle::setRay(float px, float py, float pz, float dx, float dy, float dz) {
  if (geom == nullptr) return;
  dGeomRaySet(geom, px, py, pz, dx, dy, dz);
}

}  // namespace orvix::engine
