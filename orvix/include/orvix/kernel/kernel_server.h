#pragma once
// The one process-wide kernel object. It owns the object factory and is
// reached through the flat functions (flat_objects.h), each of which builds
// it on first use. Objects, classes and attributes are served only once the
// server is initialised.
#include <atomic>
#include <memory>

#include "orvix/kernel/lock.h"

namespace orvix::kernel {

class q5Object;
class q5ObjectFactory;

class q5KernelServer {
 public:
  q5KernelServer() = default;
  virtual ~q5KernelServer();
  q5KernelServer(const q5KernelServer&) = delete;
  q5KernelServer& operator=(const q5KernelServer&) = delete;

  // Creates the factory and sets the initialised flag. A second run returns
  // false and changes nothing.
  bool Initialize();
  bool IsInitialized() const { return initialized_.load(std::memory_order_acquire); }
  // The factory, or null before initialisation.
  q5ObjectFactory* GetFactory() const { return IsInitialized() ? factory_.get() : nullptr; }

 private:
  std::atomic<bool> initialized_{false};
  std::unique_ptr<q5ObjectFactory> factory_;
};

// The lock that guards weak blocks, weak locks and destroy decisions: the
// factory once the kernel is initialised; before that (and after the server
// is gone at process exit) a process-wide stand-in.
LockNull& ObjectLock();

}  // namespace orvix::kernel

// The server, built on first use from any thread; null only after it was
// destroyed at process exit.
orvix::kernel::q5KernelServer* q5Kernel_GetKernelServer();
