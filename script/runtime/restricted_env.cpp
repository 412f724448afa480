// The restricted environment of data-borne script texts.
#include "script/restricted_env.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>

namespace orvix::script {

namespace {

const char kRegistryKey[] = "orvix.restricted_env";

// The builder runs once per state in the real globals. The index function
// closes over the globals and the os copy; the metatable is locked, and
// with debug, getfenv and package hidden no script reaches either.
const char kBuilder[] = R"lua(
local G = _G
local hidden = { debug = true, getfenv = true, setfenv = true, package = true,
                 require = true, module = true }
local safeOs = nil
if type(G.os) == "table" then
  safeOs = {}
  for k, v in G.pairs(G.os) do safeOs[k] = v end
  for _, k in G.ipairs({ "execute", "remove", "rename", "exit", "getenv", "tmpname" }) do
    safeOs[k] = nil
  end
end
local env = {}
G.setmetatable(env, {
  __index = function(_, key)
    if key == "os" then return safeOs end
    if key == "_G" then return env end
    if hidden[key] then return nil end
    return G[key]
  end,
  __metatable = false,
})
return env
)lua";

bool buildEnvironment(lua_State* L) {
  if (luaL_loadbuffer(L, kBuilder, std::strlen(kBuilder), "=restricted_env") != 0) {
    lua_pop(L, 1);
    return false;
  }
  if (lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);
  return true;
}

}  // namespace

void PushRestrictedEnvironment(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  if (!buildEnvironment(L)) lua_pushnil(L);
}

bool UseRestrictedEnvironment(lua_State* L, lua_State* co) {
  PushRestrictedEnvironment(L);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_xmove(L, co, 1);
  lua_replace(co, LUA_GLOBALSINDEX);
  return true;
}

}  // namespace orvix::script
