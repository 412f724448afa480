#pragma once
// The kernel as scripts see it: logging, the frame clock, the script state
// report, an index allocator and the 64-bit identifier.
#include <cstdint>
#include <vector>

struct lua_State;

namespace orvix::kernel {

// A free list of 1-based handles; released handles are reused last-released
// first. Scripts see it as "Indexer".
class Indexer {
 public:
  // A free handle; the slots grow by 64 when none is free.
  uint32_t acquire();
  // Gives a handle back. Handles never given out, already released or out of
  // range are ignored.
  void release(uint32_t handle);

  uint32_t capacity() const { return static_cast<uint32_t>(slots_.size()); }

 private:
  static constexpr uint32_t kInUse = 0xFFFFFFFFu;
  uint32_t freeHead_ = 0;
  std::vector<uint32_t> slots_;
};

}  // namespace orvix::kernel

namespace orvix::script {

// Logs the ten Info lines of the state report: memory, and the counts of
// tables, userdata, strings, threads, functions, prototypes and upvalues.
void ReportLua(lua_State* L);

// The script function "LoadPlugin": loads the plug-in (q5Kernel_LoadPlugin),
// then calls the module's exported function without arguments when a
// non-empty name is given. False at the first step that fails.
bool LoadPluginAndRun(const char* module, const char* function);

// The kernel's own script functions and the classes "Indexer" and "MPID".
void regKernelFunctions(lua_State* L);

// Registers every kernel binding of the script runtime into the state: class
// information, math types, events, "Rand", objects, vectors, coroutine.reset and the
// kernel's own functions. Runs once per process; later calls do nothing.
void regKernelScript(lua_State* L);
// The same into the script manager's current state.
void regKernelScript();

// Registers the vector classes "stl_vector_object", "stl_vector_cstr" and
// "stl_vector_int".
void regStlVectors(lua_State* L);

}  // namespace orvix::script
