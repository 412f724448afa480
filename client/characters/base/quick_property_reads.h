#pragma once
// Quick reads of a script class's plain properties. luabind answers a
// property read by resolving the getter's overloads and converting the
// object argument through its cast graph, which costs many times the read
// itself; scripts read character properties by the thousand each frame. A
// quick read takes the place of such a property's getter in the class's
// own table: it finds the object directly and pushes the value through
// luabind's converters. Every case that is not a plain live object of the
// class (a departed character, a const object, a foreign value) goes to
// luabind's own getter, kept beside it, so errors and results stay
// luabind's. Setters, methods, unknown names and derived classes (which
// share the base's property entries) are untouched.
#include <lua.h>

#include <functional>
#include <span>
#include <typeinfo>

#include <luabind/detail/convert_to_lua.hpp>
#include <luabind/detail/inheritance.hpp>
#include <luabind/detail/object_rep.hpp>
// The class registry and the class records the readers are installed into.
#include <luabind/detail/class_registry.hpp>
#include <luabind/detail/class_rep.hpp>

namespace client::characters {

// A property name, the C function that reads it in place of luabind's
// getter, and the push of its value for an object of the class (a T*).
struct QuickRead {
  const char* name;
  lua_CFunction read;
  void (*push)(lua_State* L, void* object);
};

namespace detail {

// The object at index 1 as a non-const T, or null where luabind's getter
// must answer.
template <class T>
T* quickReadObject(lua_State* L) {
  luabind::detail::object_rep* instance = luabind::detail::get_instance(L, 1);
  if (instance == nullptr || instance->is_const()) return nullptr;
  return static_cast<T*>(instance->get_instance(luabind::detail::registered_class<T>::id).first);
}

// Calls luabind's getter, the quick read's first upvalue, with the
// arguments given.
int slowRead(lua_State* L);

}  // namespace detail

// Pushes the property of object (a T*) read with Getter (a member
// function, a data member or a function of T&), as luabind would.
template <class T, auto Getter>
void pushQuickValue(lua_State* L, void* object) {
  decltype(auto) value = std::invoke(Getter, *static_cast<T*>(object));
  luabind::detail::convert_to_lua(L, value);
}

// Reads the property with Getter and pushes it as luabind would.
template <class T, auto Getter>
int quickRead(lua_State* L) {
  T* object = detail::quickReadObject<T>(L);
  if (object == nullptr) return detail::slowRead(L);
  pushQuickValue<T, Getter>(L, object);
  return 1;
}

// Puts the reads in place of the named properties' getters in the script
// class registered for type on L. A name that is not a property of that
// class is left alone; false when the class is not registered.
bool installQuickReads(lua_State* L, const std::type_info& type, std::span<const QuickRead> reads);

}  // namespace client::characters
