// The box test against the six planes of a frustum.
#include "orvix/engine/frustum.h"

namespace orvix::engine {

namespace {

void refreshSigns(FrustumPlane& plane) {
  const float normal[3] = {plane.a, plane.b, plane.c};
  for (int axis = 0; axis < 3; ++axis) {
    plane.posSigns[axis] = normal[axis] > 0.0f ? 1 : -1;
    plane.negSigns[axis] = -plane.posSigns[axis];
  }
  plane.signsDirty = false;
}

// The plane's value at the box corner picked by the signs: +1 the maximum,
// -1 the minimum on that axis.
float valueAtCorner(const FrustumPlane& plane, const int32_t (&signs)[3], const float minimum[3],
                    const float maximum[3]) {
  float corner[3];
  for (int axis = 0; axis < 3; ++axis)
    corner[axis] = signs[axis] > 0 ? maximum[axis] : minimum[axis];
  return plane.a * corner[0] + plane.b * corner[1] + plane.c * corner[2] + plane.d;
}

}  // namespace

// Per plane the corner farthest along the normal decides whether the box is
// wholly outside, the nearest whether it crosses the plane.
int testBoxAgainstFrustum(const float minimum[3], const float maximum[3], Frustum& frustum) {
  bool crossing = false;
  for (FrustumPlane& plane : frustum.planes) {
    if (plane.signsDirty) refreshSigns(plane);
    if (valueAtCorner(plane, plane.posSigns, minimum, maximum) < 0.0f) return FRUSTUM_OUTSIDE;
    if (valueAtCorner(plane, plane.negSigns, minimum, maximum) < 0.0f) crossing = true;
  }
  return crossing ? FRUSTUM_INTERSECT : FRUSTUM_INSIDE;
}

}  // namespace orvix::engine
