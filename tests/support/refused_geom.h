#pragma once
// A collision geometry of a class of its own whose collider asks the
// library for a box's lengths: the library's check of the geometry's kind
// fails inside every collision with it, as with a wrong-kind geometry
// handed to the library. Its bounds reach 1000 every way.
#include <ode/ode.h>

namespace orvix::test {

inline int collideAsABox(dGeomID, dGeomID other, int, dContactGeom*, int) {
  dVector3 lengths;
  dGeomBoxGetLengths(other, lengths);
  return 0;
}

inline dColliderFn* refusedGeomCollider(int) { return &collideAsABox; }

inline void refusedGeomBounds(dGeomID, dReal aabb[6]) {
  for (int i = 0; i < 6; ++i) aabb[i] = (i % 2 == 0) ? -1000 : 1000;
}

// A new geometry of the class, in no space; the caller destroys it.
inline dGeomID createRefusedGeom() {
  static const int number = [] {
    dGeomClass kind{};
    kind.bytes = 0;
    kind.collider = &refusedGeomCollider;
    kind.aabb = &refusedGeomBounds;
    return dCreateGeomClass(&kind);
  }();
  return dCreateGeom(number);
}

}  // namespace orvix::test
