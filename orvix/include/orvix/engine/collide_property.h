#pragma once
// What every collision geometry of the engine carries as its ODE user data:
// the collide flags that collision queries read to decide what blocks whom,
// and the node that made the geometry.
#include <cstdint>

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

class CollideProperty {
 public:
  virtual ~CollideProperty() = default;
  virtual uint32_t getFlags(int32_t triangle) = 0;
  virtual Node* getOwner() = 0;
};

// The property of an ODE geometry (its user data); null for none.
CollideProperty* collidePropertyOf(void* geometry);
// Its flags for triangle 0; 0 for a geometry without a property.
uint32_t collidePropertyFlags(void* geometry);

}  // namespace orvix::engine
