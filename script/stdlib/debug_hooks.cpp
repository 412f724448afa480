// debug.sethook and debug.gethook for a core whose hook belongs to the whole
// state: one hook function, mask and count serve the main thread and every
// coroutine. The standard debug library keeps one script hook per thread and
// looks it up by the running thread, which would lose a hook set on one
// coroutine as soon as another thread runs; these replacements keep a single
// script hook in the registry instead.
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"

extern "C" int luaopen_debug_library(lua_State* L);

namespace {

// Registry field that holds the script hook function (the registry has no
// metatable, so plain field access is raw).
const char* const hookField = "orvix.debug.hook";
const char* const foreignHook = "external hook";

const char* const hookNames[] = {"call", "return", "line", "count", "tail return"};

void pushHookFunction(lua_State* L) { lua_getfield(L, LUA_REGISTRYINDEX, hookField); }

// The native hook installed in the state: calls the script hook with the
// event name and, for line events, the line.
void callScriptHook(lua_State* L, lua_Debug* ar) {
  pushHookFunction(L);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  const int event = ar->event;
  const int line = ar->currentline;
  lua_pushstring(L, event >= 0 && event <= 4 ? hookNames[event] : "?");
  if (line < 0)
    lua_pushnil(L);
  else
    lua_pushinteger(L, line);
  lua_call(L, 2, 0);
}

int maskFromString(const char* text, int count) {
  int mask = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c == 'c') mask |= LUA_MASKCALL;
    if (*c == 'r') mask |= LUA_MASKRET;
    if (*c == 'l') mask |= LUA_MASKLINE;
  }
  return count > 0 ? (mask | LUA_MASKCOUNT) : mask;
}

// An optional leading thread argument is accepted for compatibility and
// ignored: the hook is the state's.
int firstArgument(lua_State* L) { return lua_isthread(L, 1) ? 1 : 0; }

int debugSetHook(lua_State* L) {
  const int function = firstArgument(L) + 1;  // then the events, then the count
  lua_Hook hook = nullptr;
  int mask = 0;
  int count = 0;
  if (lua_isnoneornil(L, function)) {
    lua_settop(L, function);
  } else {
    const char* events = luaL_checkstring(L, function + 1);
    luaL_checktype(L, function, LUA_TFUNCTION);
    count = luaL_optint(L, function + 2, 0);
    hook = callScriptHook;
    mask = maskFromString(events, count);
  }
  lua_pushvalue(L, function);
  lua_setfield(L, LUA_REGISTRYINDEX, hookField);
  lua_sethook(L, hook, mask, count);
  return 0;
}

int debugGetHook(lua_State* L) {
  lua_Hook hook = lua_gethook(L);
  int mask = lua_gethookmask(L);
  if (hook == nullptr) {
    lua_pushnil(L);
  } else if (hook != callScriptHook) {
    lua_pushstring(L, foreignHook);
  } else {
    pushHookFunction(L);
  }
  char events[4];
  int n = 0;
  if (mask & LUA_MASKCALL) events[n++] = 'c';
  if (mask & LUA_MASKRET) events[n++] = 'r';
  if (mask & LUA_MASKLINE) events[n++] = 'l';
  events[n] = '\0';
  lua_pushstring(L, events);
  lua_pushinteger(L, lua_gethookcount(L));
  return 3;
}

}  // namespace

extern "C" int luaopen_debug(lua_State* L) {
  int results = luaopen_debug_library(L);
  lua_pushcfunction(L, debugSetHook);
  lua_setfield(L, -2, "sethook");
  lua_pushcfunction(L, debugGetHook);
  lua_setfield(L, -2, "gethook");
  return results;
}
