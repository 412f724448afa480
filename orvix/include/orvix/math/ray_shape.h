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

// A box by its centre and half extents.
struct CentredBox {
  Vector3f centre;
  Vector3f half;
};
// A pick ray: origin, direction and length (0: without end).
struct PickRay {
  Vector3f origin;
  Vector3f direction;
  float length = 0.0f;
};

// The crossings of the points origin + t x direction with the box, clipped
// slab by slab for t from 0 on (a line) or for t in [0, 1] (a segment).
// Their number goes to the result and their parameters to t: a line that
// starts inside gives one, its exit; a segment that starts inside gives its
// exit when it leaves the box and none when it stays inside. A zero
// direction, or anything not finite, crosses nothing.
int intersectLineBox(const Vector3f& centre, const Vector3f& half, const Vector3f& origin,
                     const Vector3f& direction, float t[2]);
int intersectSegmentBox(const Vector3f& centre, const Vector3f& half, const Vector3f& origin,
                        const Vector3f& direction, float t[2]);

// The ray against the box: a length of 0 takes the line test with the
// direction as given and reports the distance 0; another length takes the
// segment of the direction made that long, and the first crossing's
// distance along it goes to outDistance. False (outDistance untouched)
// without a crossing, for a negative or non-finite length and for a zero or
// non-finite direction.
bool intersectRayWithShape(const CentredBox& box, const PickRay& ray, float& outDistance);

}  // namespace orvix::math
