#pragma once
// Quick property reads answered by the index function itself. A script's
// read of an object's field goes through luabind's index function, which
// looks the name up in the object's tables and calls the property's getter
// as a second Lua call; for the few properties scripts read by the
// thousand each frame, that costs many times the read. The quick index
// takes the place of that function in luabind's instance metatable: for a
// live, non-const actor of the class or of a class derived from it, whose
// class table still holds the class's own entry for the name, it pushes the
// value at once, with no Lua call, no table lookup and no walk of the cast
// graph. Every other read (other classes, methods, stored values, unknown
// names, departed characters, const objects, entries a derived class or a
// script replaced) goes to luabind's own index function unchanged. The
// install also names the quick read as the state's direct reader for the
// index function, so a script's read of a class seen before needs no call
// at all: the machine asks the reader first, and what it declines is the
// index function's call as before.
#include <lua.h>

#include <span>
#include <typeinfo>

#include <luabind/typeid.hpp>

#include "base/quick_property_reads.h"
#include "client/characters/actor_lua.h"

namespace client::characters {

// The live actor as the object the reads' push functions take.
using QuickIndexObject = void* (*)(ActorLua* actor);

// Installs the quick index on L for the script class registered for type
// and the classes derived from it (each found at its first read, so those
// registered later too), with the reads' names and push functions; a second
// install replaces the first. False, with nothing changed, when the class
// is not registered or there are more than 64 reads.
bool installQuickIndex(lua_State* L, const std::type_info& type, std::span<const QuickRead> reads,
                       QuickIndexObject object);

template <class T>
bool installQuickIndex(lua_State* L, std::span<const QuickRead> reads) {
  return installQuickIndex(L, typeid(T), reads,
                           [](ActorLua* actor) -> void* { return static_cast<T*>(actor); });
}

}  // namespace client::characters
