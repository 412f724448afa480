#pragma once
// Calls from the kernel into subsystems built above it. The kernel links
// none of them: each higher subsystem fills its hook at start-up, before
// _InitKernelSystem, and an empty hook is skipped.
namespace orvix::kernel {

struct KernelScriptHooks {
  // Allocates the script runtime's per-thread state slot; run once by
  // _InitKernelSystem (failures are logged by the script runtime).
  void (*allocScriptStateSlot)() = nullptr;
  // Shuts the script manager down; run first when the kernel server shuts
  // down.
  void (*shutdownScriptManager)() = nullptr;
};

// Replaces the hooks (thread-safe; usually called once by the client).
void SetKernelScriptHooks(const KernelScriptHooks& hooks);
KernelScriptHooks GetKernelScriptHooks();

}  // namespace orvix::kernel
