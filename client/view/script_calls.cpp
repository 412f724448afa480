// The main view's calls into the scripts: a function of a global table, or
// a global function, without arguments, each only when the table is a table
// and the field a function; a failing call is logged with the caller's
// label and the caller goes on.
#include <lauxlib.h>
#include <lua.h>

#include "client/view/engine_services.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

namespace client::view {

namespace {

// Calls the function on top of the stack; logs a failure with the label.
void callTop(lua_State* L, const char* label) {
  orvix::kernel::FpuControlGuard guard;
  if (lua_pcall(L, 0, 0, 0) != 0) {
    const char* message = lua_tostring(L, -1);
    orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label,
                            message != nullptr ? message : "");
  }
}

}  // namespace

void CallScriptTableFunction(const char* table, const char* field, const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getglobal(L, table);
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, field);
    if (lua_isfunction(L, -1)) callTop(L, label);
  }
  lua_settop(L, top);
}

void CallScriptGlobalFunction(const char* name, const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getglobal(L, name);
  if (lua_isfunction(L, -1)) callTop(L, label);
  lua_settop(L, top);
}

int32_t ScriptMemoryReport(int32_t pause) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return 0;
  lua_gc(L, LUA_GCSETPAUSE, pause);
  return lua_gc(L, LUA_GCCOUNT, 0);
}

}  // namespace client::view
