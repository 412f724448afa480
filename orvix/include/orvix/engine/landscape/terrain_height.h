#pragma once
// The ground height under a position: the terrain hit of a vertical segment
// from 5 above to 5 below it in the collision space above a level node.
// Main thread only, like every collision query.
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Node;

// How far above and below the position the ground is looked for.
inline constexpr float kTerrainHeightReach = 5.0f;

// The y of the terrain hit nearest to position.y within the reach, in the
// space of level (or of its nearest ancestor with one); false when no
// terrain lies there. Hits of other geometry are passed over.
bool TerrainHeight(Node* level, const orvix::math::Vector3f& position, float& y);

}  // namespace orvix::engine
