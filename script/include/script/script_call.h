#pragma once
// The script call scope: how native code calls a script function. It takes
// the manager's current state and its stack top, runs the body under the
// floating-point guard, and sets the top back. A failure (luabind raises an
// exception when the script call fails, with the message on top of the
// stack) is caught and logged as
//   "[LUA]error occurred when call <label>. bug: <message> !"
// and the caller goes on with its neutral result.
#include <lua.h>

#include <exception>
#include <utility>

#include "orvix/kernel/fpu_control_guard.h"
#include "script/lua_manager.h"

namespace orvix::script {

// Writes the failure line for an exception of a scope: for a failed script
// call the text on top of the state's stack, otherwise the exception's own.
void LogScriptCallFailure(lua_State* L, const char* label, std::exception_ptr failure);
// Writes the line for a scope entered after the manager's shutdown.
void LogScriptCallWithoutState(const char* label);

// Runs body(L) in a script call scope; true when it ended without exception.
template <class Body>
bool ScriptCall(const char* label, Body&& body) {
  // The manager is one object for the whole run; asked for once here.
  static LuaManager* const manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) {
    LogScriptCallWithoutState(label);
    return false;
  }
  const int top = lua_gettop(L);
  try {
    {
      orvix::kernel::FpuControlGuard guard;
      std::forward<Body>(body)(L);
    }
    lua_settop(L, top);
    return true;
  } catch (...) {
    LogScriptCallFailure(L, label, std::current_exception());
    lua_settop(L, top);
    return false;
  }
}

// Runs body(L) in a script call scope and gives its result, or neutral when
// the call failed.
template <class Result, class Body>
Result ScriptCallResult(const char* label, Result neutral, Body&& body) {
  Result result = neutral;
  if (!ScriptCall(label, [&](lua_State* L) { result = std::forward<Body>(body)(L); }))
    return neutral;
  return result;
}

}  // namespace orvix::script
