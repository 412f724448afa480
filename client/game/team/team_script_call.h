#pragma once
// The one way the team manager calls the interface scripts: the stack top
// kept and restored, the floating-point guard, the dotted function looked
// up from the globals (nothing called when it is none), a protected call
// whose results are dropped, and a script error logged with the label.
#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "orvix/kernel/bx_mpid.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/team_member.h"

namespace cvgame::team::script {

// Pushes one argument of a callback.
inline void push(lua_State* L, const std::string& text) {
  lua_pushlstring(L, text.data(), text.size());
}
// A null text reaches the script as nil.
inline void push(lua_State* L, const char* text) {
  if (text == nullptr)
    lua_pushnil(L);
  else
    lua_pushstring(L, text);
}
inline void push(lua_State* L, int32_t value) { lua_pushnumber(L, value); }
inline void push(lua_State* L, uint32_t value) { lua_pushnumber(L, value); }
inline void push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
// A team id as the runtime's "MPID" value.
inline void push(lua_State* L, const orvix::kernel::bxMPID& id) { luabind::object(L, id).push(L); }
// A member as a new script "TeamMember" holding a copy of the record.
inline void push(lua_State* L, const zephrin::TeamMember& member) {
  luabind::object(L, member).push(L);
}

// Calls the dotted function with the arguments under the label; pushMore
// may push further arguments and gives their count.
template <class PushMore, class... Args>
void callWith(const char* label, const char* dotted, PushMore&& pushMore, const Args&... args) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, dotted, LUA_TFUNCTION)) return;
    function.push(L);
    (push(L, args), ...);
    const int extra = pushMore(L);
    if (lua_pcall(L, static_cast<int>(sizeof...(Args)) + extra, 0, 0) != 0) throw luabind::error(L);
  });
}

template <class... Args>
void call(const char* label, const char* dotted, const Args&... args) {
  callWith(
      label, dotted, [](lua_State*) { return 0; }, args...);
}

}  // namespace cvgame::team::script
