// Quick reads in place of luabind's property getters: the install into a
// class's table and the way back to luabind's getter.
#include "base/quick_property_reads.h"

#include <lua.h>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/typeid.hpp>

namespace client::characters {

namespace detail {

int slowRead(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

}  // namespace detail

namespace {

// Whether the getter on top is a quick read already (a registration run a
// second time on one state): its upvalue is the kept getter, where
// luabind's own getters hold their function object.
bool isQuickRead(lua_State* L) {
  if (lua_getupvalue(L, -1, 1) == nullptr) return false;
  const bool quick = lua_isfunction(L, -1);
  lua_pop(L, 1);
  return quick;
}

// With the class table on top: puts read in place of the getter of the
// property name. A property entry is luabind's tagged closure whose first
// upvalue is the getter; the entry itself stays, so the derived classes'
// tables, which hold the same entry, read quickly too.
bool installOne(lua_State* L, const QuickRead& entry) {
  lua_pushstring(L, entry.name);
  lua_rawget(L, -2);
  const bool property = lua_tocfunction(L, -1) == &luabind::detail::property_tag;
  if (property && lua_getupvalue(L, -1, 1) != nullptr) {
    if (isQuickRead(L)) {
      lua_pop(L, 1);
    } else {
      lua_pushcclosure(L, entry.read, 1);
      lua_setupvalue(L, -2, 1);
    }
  }
  lua_pop(L, 1);
  return property;
}

}  // namespace

bool installQuickReads(lua_State* L, const std::type_info& type, std::span<const QuickRead> reads) {
  luabind::detail::class_rep* rep =
      luabind::detail::class_registry::get_registry(L)->find_class(luabind::type_id(type));
  if (rep == nullptr) return false;
  rep->get_table(L);
  bool all = true;
  for (const QuickRead& entry : reads) all = installOne(L, entry) && all;
  lua_pop(L, 1);
  return all;
}

}  // namespace client::characters
