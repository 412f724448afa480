#pragma once
// Registration points that layers above the script runtime fill at start-up.
// An empty hook is skipped.
struct lua_State;

namespace orvix::script {

struct ScriptRuntimeHooks {
  // True while the script debugger is switched on: DoString then catches
  // every exception of a run instead of passing it to its caller.
  bool (*debuggerEnabled)() = nullptr;
  // Adds a chunk name to the debugger's list of loaded files.
  void (*addLoadedFile)(const char* chunkName) = nullptr;
  // Opens further libraries in the main state (the snapshot library
  // "lib_snapshot"), after the standard ones and before luabind. Must be set
  // before the manager's first use.
  void (*openMainLibraries)(lua_State* L) = nullptr;
  // Opens further libraries in a worker thread's new script state, after
  // the standard ones, luabind and the script math types.
  void (*openWorkerLibraries)(lua_State* L) = nullptr;
  // Registers further script functions at the end of the kernel's one
  // registration (the debugger's "EnableDebug", "PrintVar", ...).
  void (*registerScriptFunctions)(lua_State* L) = nullptr;
};

// Replaces the hooks; main thread, at start-up.
void SetScriptRuntimeHooks(const ScriptRuntimeHooks& hooks);
const ScriptRuntimeHooks& GetScriptRuntimeHooks();

// Fills the kernel's registration point: the per-thread state slot at
// kernel start-up and the manager's shutdown at kernel shutdown. Call it
// before _InitKernelSystem.
void InstallKernelScriptHooks();

}  // namespace orvix::script
