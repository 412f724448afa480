#pragma once
// Direct access to chosen properties of one luabind class. luabind reaches
// a property through two calls: the instances' "__index" (or "__newindex")
// finds the property in the class table and calls its accessor, which
// resolves its overloads before it calls the C++ function. For properties
// that scripts read and write in tight loops, the instances' two handlers
// are wrapped here: on an instance of the class, a listed name goes
// straight to its C++ function, its value converted by luabind's own
// converters; every other access, and every access the direct way cannot
// serve as luabind would (a value of another type, a const instance given
// to a setter, an empty instance), goes to luabind's handler as before, so
// answers and errors stay the same. Main thread only.
#include <lua.h>

#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>
#include <luabind/detail/object_rep.hpp>
#include <luabind/exception_handler.hpp>
#include <luabind/luabind.hpp>

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace orvix::engine::direct_property {

using luabind::detail::object_rep;

// One property's direct accessors. Each answers its results, or -1 when
// luabind has to answer the access.
struct Entry {
  int (*get)(lua_State* L, object_rep* object);
  int (*set)(lua_State* L, object_rep* object);
};

// The Class object of a luabind instance; null when it holds none (or only
// a const one and writable asks for a mutable one).
template <class Class>
Class* objectOf(object_rep* instance, bool writable) {
  if (writable && instance->is_const()) return nullptr;
  return static_cast<Class*>(
      instance->get_instance(luabind::detail::registered_class<Class>::id).first);
}

// Runs call and raises a C++ exception from it as luabind raises it.
template <class Call>
int guarded(lua_State* L, Call&& call) {
  bool failed = false;
  int results = 0;
  try {
    results = call();
  } catch (...) {
    failed = true;
    luabind::detail::handle_exception_aux(L);
  }
  return failed ? lua_error(L) : results;
}

template <auto Getter>
struct GetterOf;
template <class Class, class Value, Value (*Getter)(const Class&)>
struct GetterOf<Getter> {
  static int call(lua_State* L, object_rep* instance) {
    const Class* self = objectOf<Class>(instance, false);
    if (self == nullptr) return -1;
    return guarded(L, [&] {
      luabind::default_converter<Value>().to(L, Getter(*self));
      return 1;
    });
  }
};

// The value to set is at stack index 3 ("__newindex" of instance, name,
// value).
template <auto Setter>
struct SetterOf;
template <class Class, class Argument, void (*Setter)(Class&, Argument)>
struct SetterOf<Setter> {
  using Converter = luabind::default_converter<std::remove_cvref_t<Argument>>;
  static int call(lua_State* L, object_rep* instance) {
    Class* self = objectOf<Class>(instance, true);
    if (self == nullptr || Converter().compute_score(L, 3) < 0) return -1;
    return guarded(L, [&] {
      Setter(*self, Converter().from(L, 3));
      return 0;
    });
  }
};

template <auto Getter, auto Setter>
inline constexpr Entry kEntry{&GetterOf<Getter>::call, &SetterOf<Setter>::call};

// The instances' handler, kind 0 for "__index" and 1 for "__newindex".
// Upvalues: the class (its class_rep), the table of listed names, luabind's
// handler.
template <int Kind>
int dispatch(lua_State* L) {
  if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= sizeof(object_rep)) {
    auto* instance = static_cast<object_rep*>(lua_touserdata(L, 1));
    if (instance->crep() == lua_touserdata(L, lua_upvalueindex(1))) {
      lua_pushvalue(L, 2);
      lua_rawget(L, lua_upvalueindex(2));
      const auto* entry = static_cast<const Entry*>(lua_touserdata(L, -1));
      lua_pop(L, 1);
      if (entry != nullptr) {
        const int results = Kind == 0 ? entry->get(L, instance) : entry->set(L, instance);
        if (results >= 0) return results;
      }
    }
  }
  return lua_tocfunction(L, lua_upvalueindex(3))(L);
}

// Properties of Class registered with luabind and listed for direct access.
template <class Class>
class DirectProperties {
 public:
  // Registers the property in c as c.property does and lists it.
  template <auto Getter, auto Setter>
  void add(luabind::class_<Class>& c, const char* name) {
    c.property(name, Getter, Setter);
    list_.emplace_back(name, &kEntry<Getter, Setter>);
  }

  // Wraps the instances' handlers of L for the listed names; false (and
  // nothing changed) when Class is not registered in L or the handlers are
  // not luabind's own, as when another class took them first.
  bool install(lua_State* L) const {
    luabind::detail::class_registry* registry = luabind::detail::class_registry::get_registry(L);
    luabind::detail::class_rep* rep =
        registry != nullptr ? registry->find_class(luabind::type_id(typeid(Class))) : nullptr;
    if (rep == nullptr) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, registry->cpp_instance());
    const int metatable = lua_gettop(L);
    // luabind keeps its "__index" handler at [1] as the instances' tag.
    lua_rawgeti(L, metatable, 1);
    const lua_CFunction tag = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    lua_pushliteral(L, "__index");
    lua_rawget(L, metatable);
    const bool luabinds = tag != nullptr && lua_tocfunction(L, -1) == tag;
    lua_pop(L, 1);
    if (!luabinds) {
      lua_pop(L, 1);
      return false;
    }
    lua_createtable(L, 0, static_cast<int>(list_.size()));
    const int names = lua_gettop(L);
    for (const auto& [name, entry] : list_) {
      lua_pushstring(L, name);
      lua_pushlightuserdata(L, const_cast<Entry*>(entry));
      lua_rawset(L, names);
    }
    const std::pair<const char*, lua_CFunction> handlers[2] = {{"__index", &dispatch<0>},
                                                               {"__newindex", &dispatch<1>}};
    for (const auto& [key, handler] : handlers) {
      lua_pushstring(L, key);
      lua_pushlightuserdata(L, rep);
      lua_pushvalue(L, names);
      lua_pushstring(L, key);
      lua_rawget(L, metatable);
      lua_pushcclosure(L, handler, 3);
      lua_rawset(L, metatable);
    }
    lua_pop(L, 2);
    return true;
  }

 private:
  std::vector<std::pair<const char*, const Entry*>> list_;
};

}  // namespace orvix::engine::direct_property
