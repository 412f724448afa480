/*
 * Turns Lua values into the short texts the debugger shows. ValueToString picks the form by the
 * value's type, passes userdata to UserdataText and returns the type code, which TypeName can
 * name. Values are read without running script code, so metamethods such as __tostring are not
 * used.
 */
#include "script_debugger/value_text.h"

#include <lua.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <luabind/luabind.hpp>  // with the class and instance records

namespace orvix::script::debugger {
namespace {

// Pads to at least eight uppercase digits: 0x1A2B gives "00001A2B", and longer addresses keep all
// their digits.
std::string hexAddress(const void* p, const char* prefix = "") {
  char text[48];
  std::snprintf(text, sizeof text, "%s%08" PRIXPTR, prefix, reinterpret_cast<uintptr_t>(p));
  return text;
}

std::string numberText(double v) {
  char text[64];
  double whole = std::floor(v);
  // The range test comes first, as the cast to int is defined only within it. 3.00005 prints as
  // "3" and 2.5 as "2.500000"; NaN fails each comparison and takes the second form.
  if (whole >= -2147483648.0 && whole <= 2147483647.0 && v - whole < 0.0001)
    std::snprintf(text, sizeof text, "%d", static_cast<int>(whole));
  else
    std::snprintf(text, sizeof text, "%f", static_cast<double>(static_cast<float>(v)));
  return text;
}

// The address of the native object a luabind instance holds, as its own
// class sees it.
const void* heldObject(luabind::detail::object_rep* instance) {
  luabind::detail::class_rep* cls = instance->crep();
  return instance->get_instance(cls->classes().get(cls->type())).first;
}

}  // namespace

std::string UserdataText(lua_State* L, int index) {
  const void* address = lua_touserdata(L, index);
  // Only a userdata that luabind recognizes may be read as one of its records; any other yields
  // just its address.
  if (auto* instance = luabind::detail::get_instance(L, index)) {
    std::string text = hexAddress(address, "0x") + " (luabind obj class=";
    if (instance->is_const()) text += "const ";
    text += instance->crep()->name();
    return text + ", ptr=" + hexAddress(heldObject(instance), "0x") + ")";
  }
  if (luabind::detail::is_class_rep(L, index)) {
    auto* cls = static_cast<luabind::detail::class_rep*>(lua_touserdata(L, index));
    return hexAddress(address) + " (class_rep class=" + cls->name() + ")\r\n";
  }
  return hexAddress(address);
}

int ValueToString(lua_State* L, int index, std::string& out) {
  int type = lua_type(L, index);
  switch (type) {
    case LUA_TNIL: out = "nil"; break;
    case LUA_TBOOLEAN: out = lua_toboolean(L, index) ? "1" : "0"; break;
    case LUA_TLIGHTUSERDATA: out = hexAddress(lua_touserdata(L, index)); break;
    case LUA_TNUMBER: out = numberText(lua_tonumber(L, index)); break;
    case LUA_TSTRING: {
      size_t length = 0;
      // Reached for real strings only: lua_tolstring would turn a number on the stack into a
      // string in place. The length keeps embedded zero bytes.
      const char* text = lua_tolstring(L, index, &length);
      out.assign(text, length);
      break;
    }
    case LUA_TTABLE: out = hexAddress(lua_topointer(L, index)); break;
    case LUA_TFUNCTION:
      // C functions show their native entry point, Lua functions the address of the function
      // object.
      if (lua_iscfunction(L, index))
        out = hexAddress(reinterpret_cast<const void*>(lua_tocfunction(L, index))) + ", C func";
      else
        out = hexAddress(lua_topointer(L, index)) + ", Lua func";
      break;
    case LUA_TUSERDATA: out = UserdataText(L, index); break;
    case LUA_TTHREAD: out = hexAddress(lua_topointer(L, index)); break;
    // An index with no value leaves out as it was; the returned code is then -1, which TypeName
    // calls "unknown".
    default: break;
  }
  return type;
}

const char* TypeName(int type) {
  // Ordered by Lua's type codes, from LUA_TNIL at 0 to LUA_TTHREAD at 8.
  static const char* const names[] = {"nil",   "bool",     "light_userdata", "number", "string",
                                      "table", "function", "userdata",       "thread"};
  return type >= 0 && type <= 8 ? names[type] : "unknown";
}

const char* ScopeName(char scope) {
  switch (scope) {
    case 'l': return "local";
    case 'u': return "upvalue";
    case 'g': return "global";
    default: return "unknown";
  }
}

}  // namespace orvix::script::debugger
