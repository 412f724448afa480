#pragma once
// What every collision geometry of the engine carries as its ODE user data:
// the collide mask of its surface at a point, which collision queries read
// to decide what blocks whom, and the node that made the geometry.
#include <cstdint>

#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Node;

enum CollideFlag : uint32_t {
  COLLIDE_BARRIER = 1,
  COLLIDE_PASS_CAMERA = 2,
  COLLIDE_INVISIBLE = 4,
  COLLIDE_WATER = 8,
  COLLIDE_AIR_WALL = 16,
  // Bits 5 to 7: the surface kind.
  COLLIDE_SKIN_GRASS = 0x20,
  COLLIDE_SKIN_WATER = 0x40,
  COLLIDE_SKIN_STONE = 0x60,
  COLLIDE_SKIN_EARTH = 0x80,
  COLLIDE_SKIN_SNOW = 0xA0,
  COLLIDE_SKIN_WOOD = 0xC0,
  COLLIDE_SKIN_METAL = 0xE0,
};

// Asked by the point rather than by a triangle of the geometry: a query
// knows where it hit (a ray query reports positions, not triangles), and a
// surface whose kind changes across it (a large-format patch's cells)
// answers for the place hit.
class CollideProperty {
 public:
  virtual ~CollideProperty() = default;
  // The collide mask of the surface at the world point (callers pass the
  // contact position).
  virtual uint32_t getCollideMask(const orvix::math::Vector3f& point) const = 0;
  // The node that owns the geometry; null when none does.
  virtual Node* getOwnerNode() const = 0;
};

// The property of an ODE geometry (its user data); null for none.
CollideProperty* collidePropertyOf(void* geometry);
// Its mask at the world point; 0 for a geometry without a property.
uint32_t collidePropertyMask(void* geometry, const orvix::math::Vector3f& point);

// The triangle mesh behind a geometry of a class of its own that collides
// as a mesh (a terrain tile), placed where the geometry last collided.
using CollisionTrianglesFn = void* (*)(void* geometry);
// Names the mesh behind the geometries of the class; called once per class.
void registerCollisionTriangles(int geometryClass, CollisionTrianglesFn meshOf);
// The mesh whose triangles a contact with the geometry names: the geometry
// itself for a triangle mesh, the registered class's mesh, else null. A
// caller that met the geometry in a collision reads the triangles in place.
void* collisionTrianglesOf(void* geometry);

}  // namespace orvix::engine
