// The item windows' calls into the scripts: each prepares the scripts'
// part of a tooltip before the window builds it; results are not read.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/hud/common/info_dialogs.h"
#include "client/scripts/cached_functions.h"
#include "info_dialog_scripts.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {

namespace {

// ItemManager.<member>, each step tested with its own label (logged when
// missing); false when either is missing.
bool findItemManagerFunction(lua_State* L, const char* member, const char* tableLabel,
                             const char* functionLabel, luabind::object& function) {
  // The holder must pass as a table before it is indexed by the member name, because indexing nil
  // is itself a Lua error. The function object is assigned even when its own check fails, so
  // callers must go by the returned bool.
  LuaManager* scripts = LuaManager::getInstance();
  const luabind::object holder = luabind::globals(L)["ItemManager"];
  if (!scripts->checkObjType(holder, LUA_TTABLE, true, tableLabel)) return false;
  function = holder[member];
  return scripts->checkObjType(function, LUA_TFUNCTION, true, functionLabel);
}

}  // namespace

// A default-constructed object has no Lua state behind it, so is_valid is tested before type,
// which needs that state. showItem(item) passes such an object, and the answer false sends it to
// setItemPublicPrompt.
bool HasScriptObject(const luabind::object& object) {
  return object.is_valid() && luabind::type(object) != LUA_TNIL;
}

void DlgItemInfo::setItemPublicPrompt(uint32_t uniqueId) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  luabind::object function;
  if (!findItemManagerFunction(
          L, "setItemPublicPrompt", "[DlgItemInfo::setItemPublicPrompt] - ItemManager",
          "[DlgItemInfo::setItemPublicPrompt] - ItemManager.setItemPublicPrompt", function))
    return;
  orvix::script::ScriptCall("DlgItemInfo::setItemPublicPrompt", [&](lua_State* state) {
    function.push(state);
    // Pushed as a Lua number, so that an id above 2147483647 stays positive where Lua integers
    // have 32 bits.
    lua_pushnumber(state, static_cast<lua_Number>(uniqueId));
    // A nonzero result means the function failed; the exception leaves the lambda and hands the
    // failure to the surrounding ScriptCall.
    if (lua_pcall(state, 1, 0, 0) != 0) throw luabind::error(state);
  });
}

void DlgItemCompare::setEquipItemEnchantPrompt(const luabind::object& player, uint8_t slot) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return;
  luabind::object function;
  if (!findItemManagerFunction(
          L, "setEquipItemEnchantPrompt",
          "[DlgItemCompare::setEquipItemEnchantPrompt] - ItemManager",
          "[DlgItemCompare::setEquipItemEnchantPrompt] - ItemManager.setEquipItemEnchantPrompt",
          function))
    return;
  orvix::script::ScriptCall("DlgItemCompare::setEquipItemEnchantPrompt", [&](lua_State* state) {
    function.push(state);
    // A missing player is passed as nil and not left out, so the slot stays the second argument
    // and the count of 2 given to lua_pcall stays right.
    if (HasScriptObject(player))
      player.push(state);
    else
      lua_pushnil(state);
    lua_pushinteger(state, slot);
    if (lua_pcall(state, 2, 0, 0) != 0) throw luabind::error(state);
  });
}

void PrepareItemPrompt(const luabind::object& extra) {
  // The index is asked for once, on the first call; the function behind it is fetched anew each
  // time.
  static const int kept = client::scripts::cachedFunctionIndex("ItemManager.setItemPrompt");
  const luabind::object& function = client::scripts::cachedFunction(kept);
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("[DlgItemInfo::showItem] ItemManager.setItemPrompt", [&](lua_State* L) {
    function.push(L);
    // A valid object may still hold something other than a function, so the pushed value's type is
    // tested before the call.
    if (lua_type(L, -1) != LUA_TFUNCTION) return;
    extra.push(L);
    if (lua_pcall(L, 1, 0, 0) != 0) throw luabind::error(L);
  });
}

}  // namespace client::hud
