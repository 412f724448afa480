// The main view's calls into the scripts: a function of a global table (with
// no argument or one text), or a global function, each only when the table
// is a table and the field a function; a failing call is logged with the caller's
// label and the caller goes on.
#include <lauxlib.h>
#include <lua.h>

#include "client/view/engine_services.h"
#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"

namespace client::view {

namespace {

// Calls the function on top of the stack with the arguments above it;
// logs a failure with the label. False on a failure.
bool callTop(lua_State* L, int arguments, int results, const char* label) {
  orvix::kernel::FpuControlGuard guard;
  if (lua_pcall(L, arguments, results, 0) != 0) {
    const char* message = lua_tostring(L, -1);
    orvix::kernel::LogError("[LUA]error occurred when call %s. bug: %s !\r\n", label,
                            message != nullptr ? message : "");
    return false;
  }
  return true;
}

// Pushes table.field when the global table is a table and the field a
// function; false (the stack as it was left for the caller to reset)
// otherwise.
bool pushTableFunction(lua_State* L, const char* table, const char* field) {
  lua_getglobal(L, table);
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, field);
  return lua_isfunction(L, -1);
}

}  // namespace

void CallScriptTableFunction(const char* table, const char* field, const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  if (pushTableFunction(L, table, field)) callTop(L, 0, 0, label);
  lua_settop(L, top);
}

void CallScriptTableFunction(const char* table, const char* field, const std::string& argument,
                             const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  if (pushTableFunction(L, table, field)) {
    lua_pushlstring(L, argument.data(), argument.size());
    callTop(L, 1, 0, label);
  }
  lua_settop(L, top);
}

std::string CallScriptTableFunctionForText(const char* table, const char* field,
                                           const std::string& argument, const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return std::string();
  const int top = lua_gettop(L);
  std::string text;
  if (pushTableFunction(L, table, field)) {
    lua_pushlstring(L, argument.data(), argument.size());
    if (callTop(L, 1, 1, label) && lua_type(L, -1) == LUA_TSTRING) {
      size_t size = 0;
      const char* bytes = lua_tolstring(L, -1, &size);
      text.assign(bytes, size);
    }
  }
  lua_settop(L, top);
  return text;
}

void CallScriptGlobalFunction(const char* name, const char* label) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  const int top = lua_gettop(L);
  lua_getglobal(L, name);
  if (lua_isfunction(L, -1)) callTop(L, 0, 0, label);
  lua_settop(L, top);
}

int32_t ScriptMemoryReport(int32_t pause) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return 0;
  lua_gc(L, LUA_GCSETPAUSE, pause);
  return lua_gc(L, LUA_GCCOUNT, 0);
}

}  // namespace client::view
