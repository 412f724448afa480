#pragma once
// A script state per thread. The main thread's is the manager's main state;
// any other thread that must run script code gets one of its own, created on
// its first request. States are never shared between threads.
#include "orvix/kernel/lock.h"

struct lua_State;

namespace orvix::script {

struct ThreadScriptState {
  orvix::kernel::LockCS lock;  // serialises the creation of the state
  lua_State* state = nullptr;  // null until created
  bool ownsState = false;      // created here, closed with the holder
};

}  // namespace orvix::script

// Prepares the per-thread slot; run once by the kernel's start-up. The slot
// is the language's own thread-local storage, so this cannot fail.
void allocScriptStateSlot();
// Stores a state in the calling thread's holder (creating the holder).
orvix::script::ThreadScriptState* setThreadScriptState(lua_State* L);
// The calling thread's state, created with its libraries on first request.
lua_State* getThreadScriptState();
// Closes the calling thread's state and frees its holder. The manager's main
// state, stored with setThreadScriptState, is never closed here. A thread that ends without calling
// it has its holder released the same way.
void releaseThreadScriptState();
