// The emote book's script calls.
#include "emote_scripts.h"

#include <lua.h>

#include <cmath>
#include <luabind/luabind.hpp>
#include <string>

#include "client/dialogs/social/emote_services.h"
#include "client/scripts/table_function.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::emote_scripts {

namespace {

// Calls functions of the script table "Emote" and turns their answers into plain values. Each call
// first checks that a script state exists, then runs inside ScriptCall: it pushes the function,
// pushes the arguments in order and raises luabind::error when lua_pcall fails. Results start at
// their neutral value and change only after an answer of the right type.
bool emoteScriptsRun() { return LuaManager::getInstance()->getCurrentState() != nullptr; }

int32_t emoteNumberField(lua_State* L, int table, const char* name) {
  lua_getfield(L, table, name);
  int32_t value = 0;
  // Tests the real type, as lua_tonumber would also convert text: a field holding "12" reads as 0.
  if (lua_type(L, -1) == LUA_TNUMBER) {
    const double number = lua_tonumber(L, -1);
    // Converting a double outside the int32_t range is undefined, so such values, infinities and
    // NaN stay 0. A fraction is cut: 7.9 reads as 7.
    if (std::isfinite(number) && number >= INT32_MIN && number <= INT32_MAX)
      value = static_cast<int32_t>(number);
  }
  lua_pop(L, 1);
  return value;
}

std::string emoteTextField(lua_State* L, int table, const char* name) {
  lua_getfield(L, table, name);
  std::string value;
  // lua_tolstring would turn a number into a string inside the stack slot; the type test keeps
  // numbers out, and they read as empty.
  if (lua_type(L, -1) == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // Copied with its length before the pop: embedded zero bytes survive, and Lua may free the
    // string once nothing refers to it.
    value.assign(text, length);
  }
  lua_pop(L, 1);
  return value;
}

}  // namespace

bool ReadEmoteInfo(uint8_t id, EmoteInfo& out) {
  if (!emoteScriptsRun()) return false;
  bool read = false;
  orvix::script::ScriptCall("[CDlgEmote::onAddEmote]: Emote.readEmoteInfo", [&](lua_State* L) {
    if (!client::scripts::pushTableFunction(L, "Emote", "readEmoteInfo")) return;
    lua_pushinteger(L, id);
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    if (!lua_istable(L, -1)) return;
    // An absolute index stays right while the field readers push and pop values; -1 would not.
    const int table = lua_gettop(L);
    EmoteInfo info;
    info.id = id;
    info.icon = emoteNumberField(L, table, "_nIcon");
    info.name = emoteTextField(L, table, "_sName");
    info.description = emoteTextField(L, table, "_sDesc");
    // Assigned only once the whole info is read, so on failure the caller's object is untouched.
    out = info;
    read = true;
  });
  return read;
}

bool CheckLearnCondition(uint8_t id, bool showHint) {
  if (!emoteScriptsRun()) return false;
  bool allowed = false;
  orvix::script::ScriptCall("[Player::checkEmote]: Emote.checkLearnCondition", [&](lua_State* L) {
    if (!client::scripts::pushTableFunction(L, "Emote", "checkLearnCondition")) return;
    emote_services::UserScriptObject(L).push(L);
    lua_pushinteger(L, id);
    lua_pushboolean(L, showHint ? 1 : 0);
    if (lua_pcall(L, 3, 1, 0) != 0) throw luabind::error(L);
    // lua_toboolean alone would accept any value but nil and false, such as 0 or an empty table;
    // the type test rules those out.
    allowed = lua_type(L, -1) == LUA_TBOOLEAN && lua_toboolean(L, -1) != 0;
  });
  return allowed;
}

void RefreshEmoteList() {
  if (!emoteScriptsRun()) return;
  orvix::script::ScriptCall("[CDlgEmote::onA2CAddEmote] Emote.refreshEmoteList", [](lua_State* L) {
    if (!client::scripts::pushTableFunction(L, "Emote", "refreshEmoteList")) return;
    if (lua_pcall(L, 0, 0, 0) != 0) throw luabind::error(L);
  });
}

void DoEmote(const cvgame::msg::Mpid& player, uint8_t emote) {
  if (!emoteScriptsRun()) return;
  orvix::script::ScriptCall("[CDlgEmote::onA2CDoEmote]: Emote.doEmote", [&](lua_State* L) {
    luabind::object performer = emote_services::PlayerScriptObject(L, player);
    // Tested before the function is pushed, so a player without an object ends the call with no
    // half-built argument list.
    if (!performer.is_valid() || luabind::type(performer) == LUA_TNIL) return;
    if (!client::scripts::pushTableFunction(L, "Emote", "doEmote")) return;
    performer.push(L);
    lua_pushinteger(L, emote);
    if (lua_pcall(L, 2, 0, 0) != 0) throw luabind::error(L);
  });
}

}  // namespace client::dialogs::emote_scripts
