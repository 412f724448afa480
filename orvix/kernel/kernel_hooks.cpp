/*
 * Keeps the process's one set of script hooks behind a mutex, both built on first use.
 */
#include "orvix/kernel/kernel_hooks.h"

#include <mutex>

namespace orvix::kernel {
namespace {

std::mutex& hooksMutex() {
  static std::mutex mutex;
  return mutex;
}

KernelScriptHooks& storedHooks() {
  static KernelScriptHooks hooks;
  return hooks;
}

}  // namespace

void SetKernelScriptHooks(const KernelScriptHooks& hooks) {
  std::lock_guard<std::mutex> guard(hooksMutex());
  storedHooks() = hooks;
}

// Returns a copy, so the lock is already released when the caller runs a hook.
KernelScriptHooks GetKernelScriptHooks() {
  std::lock_guard<std::mutex> guard(hooksMutex());
  return storedHooks();
}

}  // namespace orvix::kernel
