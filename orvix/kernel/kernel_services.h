#pragma once
// What the kernel's classes need of the running kernel, handed to them by the
// kernel server: the object factory it built (objects, resources, the
// resource loader and the cache of released resources find named objects and
// take the object lock through it), the root file system it built (the
// installation-folder check resolves virtual paths through it) and the frame
// times of its clock (a resource's device step skips a frame that ran long).
// The server hands them over in Initialize and UpdateFrame and takes the
// factory and the root back in Shutdown;
// the classes read them here and never reach for the server.
#include <atomic>
#include <cstdint>

namespace orvix::kernel {

class q5ObjectFactory;
class q5FileSystem;

// The last frame's interval and the running average, in milliseconds.
struct FrameTimes {
  uint32_t interval = 0;
  uint32_t average = 0;
};

namespace KernelServices {

// Kept where every counted pointer's release can read it in place.
extern constinit std::atomic<q5ObjectFactory*> currentFactory;

// The factory while the kernel is initialised, null before and after.
inline q5ObjectFactory* factory() { return currentFactory.load(std::memory_order_acquire); }
// The root file system while the kernel is initialised, null before and after.
q5FileSystem* rootFileSystem();
// The frame times of the last frame update (zero before the first).
FrameTimes frameTimes();

// The server's side: the factory and the root it built (null when it shuts
// down) and the times of each frame update.
void setFactory(q5ObjectFactory* factory);
void setRootFileSystem(q5FileSystem* root);
void setFrameTimes(const FrameTimes& times);

}  // namespace KernelServices
}  // namespace orvix::kernel
