#include "script/thread_script_state.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <luabind/luabind.hpp>

#include <memory>

#include "script/core_log_writer.h"
#include "script/math_script.h"
#include "script/script_hooks.h"

using orvix::script::ThreadScriptState;

namespace {

// Closes the state that the holder created when the holder goes away: at
// releaseThreadScriptState or at the end of the thread. A state stored with
// setThreadScriptState (the manager's main state) belongs to whoever stored it.
struct HolderRelease {
  void operator()(ThreadScriptState* holder) const {
    if (holder->state != nullptr && holder->ownsState) lua_close(holder->state);
    delete holder;
  }
};

thread_local std::unique_ptr<ThreadScriptState, HolderRelease> tHolder;

ThreadScriptState& holder() {
  if (!tHolder) tHolder.reset(new ThreadScriptState);
  return *tHolder;
}

void openLibrary(lua_State* L, lua_CFunction open) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 0);
}

lua_State* newWorkerState() {
  orvix::script::InstallCoreLogWriter();
  lua_State* L = luaL_newstate();
  if (L == nullptr) return nullptr;
  // A count on the main thread for as long as the state lives.
  lua_pushthread(L);
  luaL_ref(L, LUA_REGISTRYINDEX);
  const int top = lua_gettop(L);
  openLibrary(L, luaopen_base);
  openLibrary(L, luaopen_table);
  openLibrary(L, luaopen_math);
  openLibrary(L, luaopen_string);
  luabind::open(L);
  orvix::script::regMathTypes(L);
  if (auto open = orvix::script::GetScriptRuntimeHooks().openWorkerLibraries) open(L);
  lua_settop(L, top);
  return L;
}

}  // namespace

void allocScriptStateSlot() {}

ThreadScriptState* setThreadScriptState(lua_State* L) {
  ThreadScriptState& h = holder();
  orvix::kernel::ScopedLock guard(h.lock);
  if (h.state != nullptr && h.ownsState && h.state != L) lua_close(h.state);
  h.state = L;
  h.ownsState = false;
  return &h;
}

lua_State* getThreadScriptState() {
  ThreadScriptState& h = holder();
  orvix::kernel::ScopedLock guard(h.lock);
  if (h.state == nullptr) {
    h.state = newWorkerState();
    h.ownsState = h.state != nullptr;
  }
  return h.state;
}

void releaseThreadScriptState() { tHolder.reset(); }
