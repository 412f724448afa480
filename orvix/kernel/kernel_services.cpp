#include "kernel_services.h"

#include <atomic>

#include "orvix/kernel/object_factory.h"

namespace orvix::kernel {
namespace {

constinit std::atomic<q5FileSystem*> g_rootFileSystem{nullptr};
constinit std::atomic<uint32_t> g_frameInterval{0};
constinit std::atomic<uint32_t> g_frameAverage{0};

}  // namespace

constinit std::atomic<q5ObjectFactory*> KernelServices::currentFactory{nullptr};

q5FileSystem* KernelServices::rootFileSystem() {
  return g_rootFileSystem.load(std::memory_order_acquire);
}

FrameTimes KernelServices::frameTimes() {
  return {g_frameInterval.load(std::memory_order_relaxed),
          g_frameAverage.load(std::memory_order_relaxed)};
}

void KernelServices::setFactory(q5ObjectFactory* factory) {
  currentFactory.store(factory, std::memory_order_release);
}

void KernelServices::setRootFileSystem(q5FileSystem* root) {
  g_rootFileSystem.store(root, std::memory_order_release);
}

void KernelServices::setFrameTimes(const FrameTimes& times) {
  g_frameInterval.store(times.interval, std::memory_order_relaxed);
  g_frameAverage.store(times.average, std::memory_order_relaxed);
}

// Before the kernel is initialised (and after the server is gone at process
// exit) a process-wide stand-in guards weak blocks and destroy decisions.
LockNull& ObjectLock() {
  static LockCS* standIn = new LockCS;  // never destroyed: used until the very end
  if (q5ObjectFactory* factory = KernelServices::factory()) return *factory;
  return *standIn;
}

}  // namespace orvix::kernel
