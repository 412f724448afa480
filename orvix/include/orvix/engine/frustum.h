#pragma once
// A view volume as six planes and the test of a box against it.
#include <cstdint>

namespace orvix::engine {

// a·x + b·y + c·z + d = 0, the unit normal (a, b, c) pointing into the
// volume. Whoever writes a plane sets signsDirty; the box test fills the
// sign caches from (a, b, c) before it uses them and clears it.
struct FrustumPlane {
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  int32_t negSigns[3] = {0, 0, 0};  // -posSigns
  int32_t posSigns[3] = {0, 0, 0};  // +1 where the component is above 0, else -1
  bool signsDirty = true;
};

struct Frustum {
  enum : int { RIGHT = 0, LEFT = 1, BOTTOM = 2, TOP = 3, FAR = 4, NEAR = 5 };
  FrustumPlane planes[6];
};

enum FrustumTestResult : int {
  FRUSTUM_INSIDE = 0,
  FRUSTUM_OUTSIDE = 1,    // wholly outside one of the planes
  FRUSTUM_INTERSECT = 2,  // neither outside a plane nor inside all
};

// Where the box (its minimum and maximum corners) lies against the
// frustum. A box touching a plane from inside is not outside; a plane of
// (0, 0, 0, 0) has nothing outside it. Refreshes the planes' sign caches.
int testBoxAgainstFrustum(const float minimum[3], const float maximum[3], Frustum& frustum);

}  // namespace orvix::engine
