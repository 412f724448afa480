#pragma once
// The titles' and fatigue notices' way to the game and the scripts: the
// installed services, each falling back to the running game object, and
// the protected calls of the scripts' "Title" and "DlgFatigue" tables.
// Main thread only.
#include <lua.h>

#include <luabind/luabind.hpp>

#include <cstdint>
#include <tuple>

#include "client/dialogs/character/title_services.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::title_world {

int64_t ServerTime();
bool FatigueReference(int64_t& reference);
void ShowHintWith(const char* key, const char* text);
bool UserTitleChanged(uint8_t removed, uint8_t added);
bool SetUserHeadTitle(uint8_t title);
bool SetOtherHeadTitle(const orvix::kernel::bxMPID& player, uint8_t title);

// The script function of the dotted path called with the arguments that
// arguments(L) gives, as a tuple, under the label; a missing function or
// one of another type is logged and skipped, a failing call logged under
// the label. False when nothing was called whole.
template <class Arguments>
bool CallScriptWith(const char* label, const char* path, Arguments&& arguments) {
  bool called = false;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, path, LUA_TFUNCTION)) return;
    std::apply([&](const auto&... values) { luabind::call_function<void>(function, values...); },
               arguments(L));
    called = true;
  });
  return called;
}
template <class... Args>
bool CallScript(const char* label, const char* path, const Args&... args) {
  return CallScriptWith(label, path,
                        [&](lua_State*) { return std::tuple<const Args&...>(args...); });
}

}  // namespace client::dialogs::title_world
