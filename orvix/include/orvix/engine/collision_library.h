#pragma once
// The collision library's start, the count of the memory it holds, and the
// handler that turns a failed check of the library into a log line and an
// exception. The engine start-up calls startCollisionLibrary, and so does
// every place that makes a collision object: a block the library allocated
// before the engine's handlers were in would later reach the handlers'
// release, which reads a size header the block never had.
#include <atomic>
#include <cstdint>
#include <exception>

namespace orvix::engine {

// Bytes the collision library holds through the engine's allocation
// functions: added on allocation, adjusted on reallocation, subtracted on
// release. Loader threads build mesh data too, so the count is atomic.
extern std::atomic<int64_t> g_CollisionMemoryUse;

// Initialises the collision library, installs the engine's allocation
// functions and check handlers and logs the library's configuration. Later
// calls do nothing; true once started.
bool startCollisionLibrary();

// Writes the memory count to the log at Info level.
void ReportOdeMemory();

// Thrown by OdeAssertFailed. Every caller of the library that can meet a
// failed check (a ray query, a placement, a mesh builder) catches it at its
// own boundary and answers 0 or false.
class OdeCheckFailed : public std::exception {
 public:
  const char* what() const noexcept override { return "ode assert failed"; }
};

// Logs "[ODE Assert failed, <message> [<file>(line <line>)]" and throws
// OdeCheckFailed.
[[noreturn]] void OdeAssertFailed(const char* message, const char* file, int line);

// Gives the calling thread the library's per-thread data once; a loader
// thread calls it before it builds mesh data.
void prepareCollisionThread();

}  // namespace orvix::engine
