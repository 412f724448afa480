// The ground height under a position from a segment query.
#include "orvix/engine/landscape/terrain_height.h"

#include <cmath>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/landscape/patch_ex.h"
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/kernel/finite_numbers.h"

namespace orvix::engine {

namespace {

// The terrain kinds of collide property.
bool isTerrain(CollideProperty* property) {
  // A dynamic_cast of a null pointer gives null, so a contact without a property counts as no
  // terrain.
  return dynamic_cast<CollidePropertyTerrain*>(property) != nullptr ||
         dynamic_cast<landscape::CollidePropertyPatchLg*>(property) != nullptr;
}

}  // namespace

// Casts a vertical segment from kTerrainHeightReach above the position to the same distance below
// it. When it returns false, y keeps the caller's value.
bool TerrainHeight(Node* level, const orvix::math::Vector3f& position, float& y) {
  if (level == nullptr || !orvix::kernel::AllFiniteFloats({position.x, position.y, position.z}))
    return false;
  const float origin[3] = {position.x, position.y + kTerrainHeightReach, position.z};
  const float vector[3] = {0, -2 * kTerrainHeightReach, 0};
  float positions[3 * kCollideRayMaxContacts];
  float normals[3 * kCollideRayMaxContacts];
  CollideProperty* properties[kCollideRayMaxContacts];
  const uint32_t hits =
      CollideSegment(level, origin, vector, positions, normals, properties, kCollideRayMaxContacts);
  bool found = false;
  float best = 0;
  for (uint32_t i = 0; i < hits; ++i) {
    if (!isTerrain(properties[i])) continue;
    const float hitY = positions[3 * i + 1];
    // The hit closest in height to the position wins, not the highest one. With position.y 10 and
    // hits at 14 and 7, the distances are 4 and 3, so 7 is kept; on a tie the earlier hit stays.
    if (!found || std::fabs(hitY - position.y) < std::fabs(best - position.y)) best = hitY;
    found = true;
  }
  if (found) y = best;
  return found;
}

}  // namespace orvix::engine
