// The player pop-up menu's script calls and its script functions.
#include "client/hud/hints/pop_menu_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/hud/hints/player_pop_menu.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/kernel/bx_mpid.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

// The value on top must be of the type; otherwise, with a label, the
// script manager's type check writes its line. Popped on failure.
bool topIsOrPop(lua_State* L, int type, const char* label) {
  if (lua_type(L, -1) == type) return true;
  // The check reads the value from the stack, so it has to run before the pop. A null label keeps
  // the failure silent.
  if (label != nullptr)
    LuaManager::getInstance()->checkObjType(luabind::object(luabind::from_stack(L, -1)), type, true,
                                            label);
  lua_pop(L, 1);
  return false;
}

// Pushes table.function; false (stack as found) when either is missing.
bool pushFunction(lua_State* L, const char* table, const char* function, const char* tableLabel,
                  const char* functionLabel) {
  lua_getglobal(L, table);
  if (!topIsOrPop(L, LUA_TTABLE, tableLabel)) return false;
  lua_getfield(L, -1, function);
  // Taking the table out from under the function leaves one value, so a failed test below needs a
  // single pop, and a call finds the function directly beneath its arguments.
  lua_remove(L, -2);
  return topIsOrPop(L, LUA_TFUNCTION, functionLabel);
}

void call(lua_State* L, int arguments) {
  // One result is requested whatever the function returns, so the top is nil when it returns
  // nothing. A failed call leaves as an exception and skips the caller's remaining steps.
  if (lua_pcall(L, arguments, 1, 0) != 0) throw luabind::error(L);
}

bool haveState() { return LuaManager::getInstance()->getCurrentState() != nullptr; }

}  // namespace

bool SocialityCheck(const char* function) {
  if (!haveState()) return false;
  const std::string functionLabel = std::string("[DlgPlayerPopMenu::show] - Sociality.") + function;
  bool available = false;
  orvix::script::ScriptCall("[DlgPlayerPopMenu::show]", [&](lua_State* L) {
    if (!pushFunction(L, "Sociality", function, "[DlgPlayerPopMenu::show] - Sociality",
                      functionLabel.c_str()))
      return;
    call(L, 0);
    // The type is tested first because lua_toboolean takes every value except nil and false as
    // true: a script returning 0 would otherwise show the entry.
    available = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
  });
  return available;
}

void CallSociality(const char* function, const char* label, orvix::engine::GUIEvent* event) {
  if (!haveState()) return;
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushFunction(L, "Sociality", function, nullptr, nullptr)) return;
    if (event == nullptr) {
      call(L, 0);
      return;
    }
    // The event is wrapped as a luabind object and pushed above the function, making it the one
    // argument counted in the call.
    luabind::object(L, event).push(L);
    call(L, 1);
  });
}

void StartFollowScript() {
  if (!haveState()) return;
  orvix::script::ScriptCall("[DlgPlayerPopMenu::ProcessMsg]", [](lua_State* L) {
    // Labels are passed here, unlike in CallSociality, so a missing table or function is logged.
    if (!pushFunction(L, "Ai", "startFollow", "[DlgPlayerPopMenu::ProcessMsg] - Ai",
                      "[DlgPlayerPopMenu::ProcessMsg] - Ai.startFollow"))
      return;
    call(L, 0);
  });
}

namespace {

void showPopMenu(int x, int y, const orvix::kernel::bxMPID& target, int kind, int unused) {
  DlgPlayerPopMenu::Instance()->show(x, y, target, static_cast<uint8_t>(kind), unused);
}

}  // namespace

luabind::scope popMenuFunctions() { return luabind::def("showPopMenu", &showPopMenu); }

bool installPopMenuScripts() {
  // The static initialiser registers on the first call; later calls return that first result
  // without registering again.
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::Second, &popMenuFunctions);
  return installed;
}

}  // namespace client::hud
