// The game hint's calls into the scripts.
#include "game_hint_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "orvix/math/vector4i.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

// Carries hint texts from C++ to Lua functions held in global tables. Each of the three calls
// gives up early without a current state, then runs a callback that looks its function up, checks
// its type, pushes the arguments in the script's order and makes a protected call. Only the
// ordinary hint reads an answer back.
bool haveState() { return LuaManager::getInstance()->getCurrentState() != nullptr; }

// Pushes the global's member; nil when the global is no table.
void pushMember(lua_State* L, const char* global, const char* member) {
  lua_getglobal(L, global);
  // Indexing a nil global would raise a Lua error outside the protected call. The nil pushed
  // instead leaves one value on top for the caller's type check to reject.
  if (lua_istable(L, -1))
    lua_getfield(L, -1, member);
  else
    lua_pushnil(L);
}

// Pushes table.function after testing both under their labels; false when
// either is missing (the test has logged it).
bool pushCheckedFunction(lua_State* L, const char* table, const char* function,
                         const char* tableLabel, const char* functionLabel) {
  lua_getglobal(L, table);
  // Stops before the field lookup, which needs a table. On success the function is on top, ready
  // for its arguments.
  if (!LuaManager::checkStackType(L, -1, LUA_TTABLE, true, tableLabel)) return false;
  lua_getfield(L, -1, function);
  return LuaManager::checkStackType(L, -1, LUA_TFUNCTION, true, functionLabel);
}

void call(lua_State* L, int arguments, int results) {
  // The function must lie just below its arguments. A failure throws, which leaves the callback at
  // once, so no result is read after a failed call.
  if (lua_pcall(L, arguments, results, 0) != 0) throw luabind::error(L);
}

// lua_pushstring would push nil for a null pointer; the empty string means scripts get a string in
// every case.
void pushText(lua_State* L, const char* text) { lua_pushstring(L, text != nullptr ? text : ""); }

}  // namespace

bool OfferHintToScript(const char* text, uint32_t colour) {
  if (!haveState()) return false;
  return orvix::script::ScriptCallResult("CGameHint::addHint", false, [&](lua_State* L) {
    pushMember(L, "Hint_Ball", "show");
    if (!LuaManager::checkStackType(L, -1, LUA_TFUNCTION, true, "CGameHint::addHint")) return false;
    pushText(L, text);
    lua_pushnumber(L, static_cast<lua_Number>(colour));
    call(L, 2, 1);
    // Lua truth applies: a script that returns 0 or an empty string has still taken the hint over.
    return lua_toboolean(L, -1) != 0;
  });
}

void CallGMHintScript(const char* text, uint32_t rgb) {
  if (!haveState()) return;
  orvix::script::ScriptCall("CGameHint::AddFixHint", [&](lua_State* L) {
    if (!pushCheckedFunction(L, "Hint_GM_Dlg", "showGMHint", "Hint_GM_Dlg",
                             "Hint_GM_Dlg.showGMHint"))
      return;
    pushText(L, text);
    lua_pushnumber(L, static_cast<lua_Number>(rgb));
    call(L, 2, 0);
  });
}

void CallCentralHintScript(const char* text, uint32_t colour, const char* style,
                           const int32_t* rect, float fadeIn, float fadeOut, float showTime) {
  if (!haveState()) return;
  orvix::script::ScriptCall("CGameHint::AddCentralHint", [&](lua_State* L) {
    if (!pushCheckedFunction(L, "HintCentral", "addHint", "HintCentral", "HintCentral.addHint"))
      return;
    pushText(L, text);
    lua_pushnumber(L, static_cast<lua_Number>(colour));
    pushText(L, style);
    // The nil holds the fourth position; without it fadeIn would slide into the rectangle's place
    // and the count of 7 would be wrong.
    if (rect != nullptr)
      luabind::object(L, orvix::math::Vector4i(rect[0], rect[1], rect[2], rect[3])).push(L);
    else
      lua_pushnil(L);
    lua_pushnumber(L, fadeIn);
    lua_pushnumber(L, fadeOut);
    lua_pushnumber(L, showTime);
    call(L, 7, 0);
  });
}

}  // namespace client::hud
