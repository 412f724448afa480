// The world map's script calls.
#include "world_map_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::hud {
namespace {

// The function table.function of the globals, tested as the manager tests
// it (an Error line under the label when either test fails); nil then.
luabind::object scriptFunction(const char* table, const char* function, const char* label) {
  LuaManager* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (L == nullptr) return {};
  const luabind::object holder = luabind::globals(L)[table];
  if (!manager->checkObjType(holder, LUA_TTABLE, true, table)) return {};
  luabind::object called = holder[function];
  if (!manager->checkObjType(called, LUA_TFUNCTION, true, label)) return {};
  return called;
}

}  // namespace

void CallShowPlayerCurrentMap(bool a, bool b) {
  const luabind::object function =
      scriptFunction("WorldMap", "showPlayerCurrentMap", "WorldMap.showPlayerCurrentMap");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("CDlgMap::luaShowMap",
                            [&](lua_State*) { luabind::call_function<void>(function, a, b); });
}

void CallMouseMove(int32_t localX, int32_t localY, float worldX, float worldZ) {
  const luabind::object function =
      scriptFunction("WorldMap", "onMouseMove", "WorldMap.onMouseMove");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("CDlgMap::OnMouseMove", [&](lua_State*) {
    luabind::call_function<void>(function, localX, localY, worldX, worldZ);
  });
}

int32_t CallClickCheck(const orvix::engine::GUIEvent& event) {
  const luabind::object function =
      scriptFunction("WorldMap", "onClickCheck", "WorldMap.onClickCheck");
  if (!function.is_valid()) return 0;
  int32_t result = 0;
  orvix::script::ScriptCall("CDlgMap::luaGUIEvent", [&](lua_State*) {
    const luabind::object answer = luabind::call_function<luabind::object>(function, event);
    if (luabind::type(answer) != LUA_TNUMBER) return;
    const double number = luabind::object_cast<double>(answer);
    if (number > -2147483649.0 && number < 2147483648.0) result = static_cast<int32_t>(number);
  });
  return result;
}

void CallMoveToNpcAndContact(uint32_t npcId) {
  const luabind::object function =
      scriptFunction("LINK", "moveToNPCAndContact", "LINK.moveToNPCAndContact");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("[CDlgMap::ProcessMsg] call g_moveToNPCAndContact",
                            [&](lua_State*) { luabind::call_function<void>(function, npcId); });
}

}  // namespace client::hud
