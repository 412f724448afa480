#pragma once
// The collision library's start and the count of the memory it holds. The
// engine start-up calls startCollisionLibrary once, before any node makes a
// physics world or collision space.
#include <atomic>
#include <cstdint>

namespace orvix::engine {

// Bytes the collision library holds through the engine's allocation
// functions: added on allocation, adjusted on reallocation, subtracted on
// release.
extern std::atomic<int64_t> g_CollisionMemoryUse;

// Initialises the collision library and installs the engine's allocation
// functions. Later calls do nothing; true once started.
bool startCollisionLibrary();

}  // namespace orvix::engine
