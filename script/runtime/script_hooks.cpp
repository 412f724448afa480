/*
 * Keeps one process-wide set of runtime hooks and hands the kernel its two script callbacks.
 */
#include "script/script_hooks.h"

#include "orvix/kernel/kernel_hooks.h"
#include "script/lua_manager.h"
#include "script/thread_script_state.h"

namespace orvix::script {
namespace {

ScriptRuntimeHooks gHooks;

void shutdownManager() { LuaManager::shutdownIfCreated(); }

}  // namespace

// newWorkerState reads the hooks as it builds a state, so set them before a thread first asks for
// one.
void SetScriptRuntimeHooks(const ScriptRuntimeHooks& hooks) { gHooks = hooks; }

const ScriptRuntimeHooks& GetScriptRuntimeHooks() { return gHooks; }

void InstallKernelScriptHooks() {
  orvix::kernel::KernelScriptHooks hooks;
  hooks.allocScriptStateSlot = allocScriptStateSlot;
  hooks.shutdownScriptManager = shutdownManager;
  orvix::kernel::SetKernelScriptHooks(hooks);
}

}  // namespace orvix::script
