#pragma once
// The collision space the characters' ground and water queries run
// against: the scene's space, which the game sets when a level loads and
// clears when it goes. Without one every query finds nothing. Main thread
// only.
#include <cstdint>

struct dxSpace;

namespace client::characters {

// At most this many contacts are gathered for one query.
inline constexpr int kMaxCharContacts = 256;

void setCharCollisionSpace(dxSpace* space);
dxSpace* charCollisionSpace();

// The number of geometry-against-scene collisions made so far (all
// queries); for the checks of the sub-step caps and the benchmarks.
uint64_t charCollisionCount();
// The most sub-steps one sweep of the body makes, and the most probes of
// the navigation-mesh landing.
inline constexpr int kMaxSweepSteps = 1024;
inline constexpr int kMaxNavMeshProbes = 64;

// Destroys the shared sphere of the jump probe (the game object's
// deletion in the view's teardown); the next probe makes it again.
void releaseCharCollisionGeoms();
// Whether the jump probe's sphere has been made and not yet destroyed.
bool charJumpSphereExists();

}  // namespace client::characters
