/*
 * Resolves the stock interpreter's C functions by name into one table of pointers shared by the
 * whole process. The first LoadStockLua call runs load, which gives up at the first step that
 * fails; later calls repeat that outcome without trying again. A caller gets the table only when
 * every pointer in it is set.
 */
#include "stock_lua.h"

#include <dlfcn.h>

namespace orvix::bench {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ORVIX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVIX_SANITIZED 1
#endif
#endif

// Function is deduced from the StockLua member, so the cast follows that declaration. dlsym knows
// no signatures: a member declared with wrong parameters still binds.
template <class Function>
bool bind(void* library, const char* name, Function& function, std::string& error) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) error = std::string("the stock library lacks ") + name;
  return function != nullptr;
}

bool load(StockLua& lua, std::string& error) {
#ifdef ORVIX_SANITIZED
  error = "the stock Lua anchor runs only in builds without sanitizers (release preset)";
  return false;
#else
  const char* path = ORVIX_STOCK_LUA51;
  if (path[0] == '\0') {
    error = "liblua5.1 was not found at configure time (scripts/install-deps: liblua5.1-0-dev)";
    return false;
  }
  // RTLD_NOW makes an unresolvable function reference fail here, with a dlerror text, instead of
  // during a measurement. The handle stays open because the bound pointers lead into the library.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
  if (library == nullptr) {
    error = dlerror();
    return false;
  }
  return bind(library, "luaL_newstate", lua.newState, error) &&
         bind(library, "lua_close", lua.close, error) &&
         bind(library, "luaL_loadstring", lua.loadString, error) &&
         bind(library, "lua_pcall", lua.pcall, error) &&
         bind(library, "lua_gettop", lua.getTop, error) &&
         bind(library, "lua_settop", lua.setTop, error) &&
         bind(library, "lua_createtable", lua.createTable, error) &&
         bind(library, "lua_pushlstring", lua.pushLString, error) &&
         bind(library, "lua_pushnumber", lua.pushNumber, error) &&
         bind(library, "lua_pushboolean", lua.pushBoolean, error) &&
         bind(library, "lua_rawseti", lua.rawSetI, error) &&
         bind(library, "lua_rawgeti", lua.rawGetI, error) &&
         bind(library, "lua_setfield", lua.setField, error) &&
         bind(library, "lua_getfield", lua.getField, error) &&
         bind(library, "lua_type", lua.type, error) &&
         bind(library, "lua_tonumber", lua.toNumber, error) &&
         bind(library, "lua_toboolean", lua.toBoolean, error) &&
         bind(library, "lua_tolstring", lua.toLString, error) &&
         bind(library, "lua_objlen", lua.objLen, error);
#endif
}

}  // namespace

const StockLua* LoadStockLua(std::string& error) {
  static StockLua lua;
  static std::string failure;
  // Initialised after lua and failure, which load fills. On success failure stays empty, so the
  // caller's error is cleared.
  static const bool loaded = load(lua, failure);
  error = failure;
  return loaded ? &lua : nullptr;
}

}  // namespace orvix::bench
