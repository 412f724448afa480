// The blacklist question.
#include "client/scripts/blacklist.h"

#include <luabind/luabind.hpp>

#include "client/scripts/cached_functions.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::scripts {

namespace {

// The function on the stack; false (stack as found) when there is none.
bool pushBlacklistFunction(lua_State* L, const char* typeCheckLabel) {
  static const int keptIndex = cachedFunctionIndex("BlackList.IsInBlackList");
  luabind::object& kept = cachedFunction(keptIndex);
  if (kept.is_valid() && luabind::type(kept) == LUA_TFUNCTION) {
    kept.push(L);
    return true;
  }
  lua_getfield(L, LUA_GLOBALSINDEX, "BlackList");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, "IsInBlackList");
  lua_remove(L, -2);
  const bool function = typeCheckLabel != nullptr
                            ? LuaManager::checkStackType(L, -1, LUA_TFUNCTION, true, typeCheckLabel)
                            : lua_isfunction(L, -1);
  if (!function) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

// The question with the argument that push puts on the stack.
template <class Push>
bool askBlacklist(const char* label, const char* typeCheckLabel, Push push) {
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return false;
  return orvix::script::ScriptCallResult(label, false, [&](lua_State* L) {
    if (!pushBlacklistFunction(L, typeCheckLabel)) return false;
    push(L);
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    return lua_toboolean(L, -1) != 0;
  });
}

}  // namespace

bool IsBlacklisted(const char* name, const char* label, const char* typeCheckLabel) {
  return askBlacklist(label, typeCheckLabel,
                      [name](lua_State* L) { lua_pushstring(L, name != nullptr ? name : ""); });
}

bool IsBlacklisted(int32_t dbid, const char* label, const char* typeCheckLabel) {
  return askBlacklist(label, typeCheckLabel, [dbid](lua_State* L) { lua_pushinteger(L, dbid); });
}

}  // namespace client::scripts
