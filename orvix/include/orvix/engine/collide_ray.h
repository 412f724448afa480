#pragma once
// Ray and segment queries against the collision space above a scene node,
// answering the hits nearest first, and the placement of a held geometry by
// an engine matrix. Main thread only.
#include <cstdint>

namespace orvix::engine {

class CollideProperty;
class GeomHandle;
class Node;

// The most hits one query collects.
inline constexpr uint32_t kCollideRayMaxContacts = 32;

struct CollideRayParam {
  float origin[3];
  float direction[3];  // unit length
  float length;
};

// Collides the ray with the collision space of the node (or of its nearest
// ancestor that has one). Writes the min(hits, maxCount) nearest hits, the
// nearest first: entry j of each given array (positions and normals 3
// floats each, properties the hit geometry's user data) is the j-th nearest.
// Hits at equal distance keep the library's order. Returns how many were
// written: 0 without a space, for a ray of no length or direction, or when
// the library refuses a geometry (the refusal is logged).
uint32_t CollideRay(const CollideRayParam* ray, Node* node, float* positions, float* normals,
                    CollideProperty** properties, uint32_t maxCount);

// CollideRay of the segment from origin along vector (its length is the
// ray's); a zero or non-finite vector answers 0.
uint32_t CollideSegment(Node* node, const float* origin, const float* vector, float* positions,
                        float* normals, CollideProperty** properties, uint32_t maxCount);

// Places the held geometry: rotation rows (m0 m1 m2), (m4 m5 m6),
// (m8 m9 m10) first, then position (m3, m7, m11) of the row-major matrix.
// False when nothing is held or the library refuses the geometry.
bool SetGeomTransform(GeomHandle* object, const float* matrix);

}  // namespace orvix::engine
