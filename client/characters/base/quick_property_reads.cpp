// Quick reads in place of luabind's property getters: the install into a
// class's table and the way back to luabind's getter.
#include "base/quick_property_reads.h"

#include <lua.h>

#include <luabind/typeid.hpp>

namespace client::characters {

namespace detail {

int slowRead(lua_State* L) {
  const int arguments = lua_gettop(L);
  const int getter = lua_upvalueindex(1);
  lua_pushvalue(L, getter);
  for (int argument = 1; argument <= arguments; ++argument) lua_pushvalue(L, argument);
  lua_call(L, arguments, 1);
  return lua_gettop(L) - arguments;  // the getter's one value
}

}  // namespace detail

namespace {

// Whether the getter on top is a quick read already (a registration run a
// second time on one state): its upvalue is the kept getter, where
// luabind's own getters hold their function object.
bool isQuickRead(lua_State* L) {
  if (lua_getupvalue(L, -1, 1) == nullptr) return false;
  const bool quick = lua_isfunction(L, -1);
  lua_settop(L, -2);  // drops the top value
  return quick;
}

// With the class table on top: puts read in place of the getter of the
// property name. A property entry is luabind's tagged closure whose first
// upvalue is the getter; the entry itself stays, so the derived classes'
// tables, which hold the same entry, read quickly too.
bool installOne(lua_State* L, const QuickRead& entry) {
  const int classTable = lua_gettop(L);
  lua_pushstring(L, entry.name);
  lua_rawget(L, classTable);
  const bool property = lua_tocfunction(L, -1) == &luabind::detail::property_tag;
  if (property && lua_getupvalue(L, -1, 1) != nullptr) {
    // luabind's getter goes into the quick read's closure, unless it is
    // one already (a class reached again through another of its bases).
    const bool already = isQuickRead(L);
    if (already) lua_settop(L, -2);  // drops the getter
    if (!already) {
      lua_pushcclosure(L, entry.read, 1);
      lua_setupvalue(L, -2, 1);
    }
  }
  lua_settop(L, -2);  // drops the top value
  return property;
}

}  // namespace

bool installQuickReads(lua_State* L, const std::type_info& type, std::span<const QuickRead> reads) {
  luabind::detail::class_rep* rep =
      luabind::detail::class_registry::get_registry(L)->find_class(luabind::type_id(type));
  if (rep == nullptr) return false;
  luabind::detail::class_rep& classRep = *rep;
  classRep.get_table(L);  // the class table, on the stack
  bool all = true;
  for (const QuickRead& entry : reads) all = installOne(L, entry) && all;
  lua_settop(L, -2);  // drops the top value
  return all;
}

}  // namespace client::characters
