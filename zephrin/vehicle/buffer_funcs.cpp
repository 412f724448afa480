#include "zephrin/buffer_funcs.h"

#include <luabind/object.hpp>

#include "common/protected_call.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin {
namespace {

LuaBufferFuncData gResult;

bool entryFields(LuaManager& manager, const luabind::object& entry, LuaBufferFuncData& out) {
  if (!manager.checkObjType(entry, LUA_TTABLE, true, "luaGetLuaBufferBaseFunc - data"))
    return false;
  const luabind::object function = entry["nFunc"];
  if (!manager.checkObjType(function, LUA_TNUMBER, true, "luaGetLuaBufferBaseFunc - nFunc"))
    return false;
  const luabind::object value = entry["nValue"];
  if (!manager.checkObjType(value, LUA_TNUMBER, true, "luaGetLuaBufferBaseFunc - nValue"))
    return false;
  lua_State* L = entry.interpreter();
  function.push(L);
  value.push(L);
  out._nFunc = static_cast<uint32_t>(lua_tointeger(L, -2));
  out._nValue = static_cast<int32_t>(lua_tointeger(L, -1));
  lua_pop(L, 2);
  return true;
}

}  // namespace

LuaBufferFuncData* luaGetLuaBufferBaseFunc(uint32_t buffId, uint32_t* position, uint32_t a,
                                           uint32_t b) {
  if (position == nullptr) return nullptr;
  return orvix::script::ScriptCallResult<LuaBufferFuncData*>(
      "[luaGetLuaBufferBaseFunc]", nullptr, [&](lua_State* L) -> LuaBufferFuncData* {
        LuaManager& manager = *LuaManager::getInstance();
        const luabind::object buffer = manager.getGlobals()["Buffer"];
        if (!manager.checkObjType(buffer, LUA_TTABLE, true, "luaGetLuaBufferBaseFunc - Buffer"))
          return nullptr;
        const luabind::object lister = buffer["getBufferBaseFuncList"];
        if (!manager.checkObjType(lister, LUA_TFUNCTION, true,
                                  "luaGetLuaBufferBaseFunc - getBufferBaseFuncList"))
          return nullptr;
        detail::callProtected(L, 1, lister, buffId, a, b);
        const luabind::object list(luabind::from_stack(L, -1));
        if (!manager.checkObjType(list, LUA_TTABLE, false, "")) return nullptr;
        const int count = manager.getTableCount(list);
        for (int64_t i = *position; i <= count; ++i) {
          LuaBufferFuncData found;
          if (!entryFields(manager, list[static_cast<int>(i)], found)) continue;
          gResult = found;
          *position = static_cast<uint32_t>(i + 1);
          return &gResult;
        }
        return nullptr;
      });
}

}  // namespace zephrin
