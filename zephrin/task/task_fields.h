#pragma once
// Typed field reads of the task views, inside a call scope.
#include <lua.h>

#include <luabind/object.hpp>
#include <string>

#include "common/script_fields.h"
#include "script/lua_manager.h"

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

}  // namespace zephrin::task_fields
