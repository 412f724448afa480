#pragma once
// Typed field reads of the task views, inside a call scope.
#include <lua.h>

#include <luabind/object.hpp>
#include <string>

#include "common/script_fields.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace zephrin::task_fields {

using script_fields::field;
using script_fields::integerOf;

// holder[key] into out; true when it has the type. The type check logs
// under label when log is set.
inline bool typed(lua_State* L, const luabind::object& holder, const char* key, int type, bool log,
                  const char* label, luabind::object& out) {
  out = field(L, holder, key);
  return LuaManager::getInstance()->checkObjType(out, type, log, label);
}

inline bool isTable(const luabind::object& object) {
  return object.is_valid() && luabind::type(object) == LUA_TTABLE;
}

// A string value with its length (it may hold zero bytes).
inline std::string textOf(lua_State* L, const luabind::object& value) {
  value.push(L);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string result(text ? text : "", text ? length : 0);
  lua_pop(L, 1);
  return result;
}

// holder[key] as an integer, in a call scope labelled label; fallback after
// the logged type check and the Error line when it is no number.
inline int32_t numberField(const luabind::object& holder, const char* key, const char* label,
                           const char* line, int32_t fallback) {
  return orvix::script::ScriptCallResult(label, fallback, [&](lua_State* L) -> int32_t {
    luabind::object value;
    if (!typed(L, holder, key, LUA_TNUMBER, true, label, value)) {
      orvix::kernel::LogError("%s", line);
      return fallback;
    }
    return static_cast<int32_t>(integerOf(L, value));
  });
}

}  // namespace zephrin::task_fields
