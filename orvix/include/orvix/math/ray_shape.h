#pragma once
// A ray against an axis-aligned box: whether it hits and where it enters.
#include "orvix/math/vector3f.h"

namespace orvix::math {

// Clips the points origin + t × direction, t in [0, limit], to the box of
// the low and high corners: false when none is inside, else the inside part
// is t in [enter, exit]. A zero direction component keeps the ray inside or
// outside that slab all along.
bool clipRayToBox(const float origin[3], const float direction[3], float limit, const float low[3],
                  const float high[3], float& enter, float& exit);

// The ray starts at origin and runs along direction for length (0: without
// end); points on it are origin + t × direction. True when it meets the box
// of the centre and half extents, with *distance (when given) the t where it
// enters: 0 for an origin inside the box. A box touched only on its surface
// counts as hit. Not-a-number anywhere misses.
bool intersectRayWithShape(const Vector3f& origin, const Vector3f& direction, float length,
                           const Vector3f& boxCentre, const Vector3f& boxHalfExtent,
                           float* distance = nullptr);

}  // namespace orvix::math
