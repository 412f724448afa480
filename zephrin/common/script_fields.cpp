// Protected field lookups and integer conversion for native readers.
#include "common/script_fields.h"

#include <lua.h>

#include <luabind/error.hpp>

namespace zephrin::script_fields {
namespace {

int indexStep(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

void pushKey(lua_State* L, const char* key) { lua_pushstring(L, key); }
void pushKey(lua_State* L, uint32_t key) { lua_pushnumber(L, key); }

template <class Key>
luabind::object indexed(lua_State* L, const luabind::object& holder, Key key) {
  lua_pushcfunction(L, &indexStep);
  if (holder.is_valid())
    holder.push(L);
  else
    lua_pushnil(L);
  pushKey(L, key);
  if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
  luabind::object value(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return value;
}

}  // namespace

luabind::object field(lua_State* L, const luabind::object& holder, const char* key) {
  return indexed(L, holder, key);
}

luabind::object field(lua_State* L, const luabind::object& holder, uint32_t key) {
  return indexed(L, holder, key);
}

luabind::object nilObject(lua_State* L) {
  if (L == nullptr) return luabind::object();
  lua_pushnil(L);
  luabind::object nil(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return nil;
}

int64_t integerOf(lua_State* L, const luabind::object& value) {
  if (!value.is_valid()) return 0;
  value.push(L);
  const int64_t result = lua_tointeger(L, -1);
  lua_pop(L, 1);
  return result;
}

}  // namespace zephrin::script_fields
