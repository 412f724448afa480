// GeomHandle: one geometry made, held and destroyed. The library's
// geometry transforms are deprecated but kept; this file is the one place
// that calls them.
#include "orvix/engine/geom_handle.h"

#include <ode/ode.h>

#include "orvix/engine/collision_library.h"

// Both compilers read the GCC form.
_Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")

    namespace orvix::engine {
  GeomHandle::GeomHandle(Ray ray) {
    startCollisionLibrary();
    geom = dCreateRay(nullptr, ray.length);
  }

  GeomHandle::GeomHandle(Transform transform) {
    startCollisionLibrary();
    geom = dCreateGeomTransform(transform.space);
  }

  dxGeom* GeomHandle::wrapInTransform(dxGeom * inner, dxSpace * space) {
    startCollisionLibrary();
    dGeomID transform = dCreateGeomTransform(space);
    dGeomTransformSetCleanup(transform, 0);
    dGeomTransformSetInfo(transform, 1);
    dGeomTransformSetGeom(transform, inner);
    return transform;
  }

  GeomHandle::~GeomHandle() {
    if (geom != nullptr) dGeomDestroy(geom);
  }

  void GeomHandle::setRay(float px, float py, float pz, float dx, float dy, float dz) {
    if (geom == nullptr) return;
    dGeomRaySet(geom, px, py, pz, dx, dy, dz);
  }

}  // namespace orvix::engine
