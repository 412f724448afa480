#pragma once
// The box test of the characters' boxes against a building's (the free
// building) and of the level's octree.
#include <cstdint>

namespace cvgame::world {

// Two boxes by centre and half extents: 1 when they are apart along x, y
// or z, taken in that order (boxes that only touch count as apart), 2 when
// they overlap along all three.
int32_t testBoxOverlap(const float centreA[3], const float halfA[3], const float centreB[3],
                       const float halfB[3]);

}  // namespace cvgame::world
