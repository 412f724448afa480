// The world map's script calls.
#include "world_map_scripts.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/scripts/checked_table_function.h"
#include "script/script_call.h"

namespace client::hud {

// Carries the world map's calls into Lua. The functions share one pattern: look the script
// function up by table and name, leave if it is not valid, then run it inside ScriptCall under a
// label. The lookup is repeated on every call, and the lambdas capture locals by reference, so
// they must finish before the function returns. Only CallClickCheck brings a value back.
void CallShowPlayerCurrentMap(bool a, bool b) {
  const luabind::object function = client::scripts::checkedTableFunction(
      "WorldMap", "showPlayerCurrentMap", "WorldMap.showPlayerCurrentMap");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("CDlgMap::luaShowMap",
                            [&](lua_State*) { luabind::call_function<void>(function, a, b); });
}

void CallMouseMove(int32_t localX, int32_t localY, float worldX, float worldZ) {
  const luabind::object function =
      client::scripts::checkedTableFunction("WorldMap", "onMouseMove", "WorldMap.onMouseMove");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("CDlgMap::OnMouseMove", [&](lua_State*) {
    luabind::call_function<void>(function, localX, localY, worldX, worldZ);
  });
}

int32_t CallClickCheck(const orvix::engine::GUIEvent& event) {
  const luabind::object function =
      client::scripts::checkedTableFunction("WorldMap", "onClickCheck", "WorldMap.onClickCheck");
  if (!function.is_valid()) return 0;
  int32_t result = 0;
  orvix::script::ScriptCall("CDlgMap::luaGUIEvent", [&](lua_State*) {
    // Taken as a plain object so that its type can be tested first; nil or a string then leaves
    // the result at 0 instead of failing in a cast.
    const luabind::object answer = luabind::call_function<luabind::object>(function, event);
    if (luabind::type(answer) != LUA_TNUMBER) return;
    const double number = luabind::object_cast<double>(answer);
    // The range is checked before the conversion, which is undefined for a double that does not
    // fit. Fractions are cut, so 2.9 counts as 2, and NaN fails both comparisons and leaves 0.
    if (number > -2147483649.0 && number < 2147483648.0) result = static_cast<int32_t>(number);
  });
  return result;
}

void CallMoveToNpcAndContact(uint32_t npcId) {
  const luabind::object function = client::scripts::checkedTableFunction(
      "LINK", "moveToNPCAndContact", "LINK.moveToNPCAndContact");
  if (!function.is_valid()) return;
  orvix::script::ScriptCall("[CDlgMap::ProcessMsg] call g_moveToNPCAndContact",
                            [&](lua_State*) { luabind::call_function<void>(function, npcId); });
}

}  // namespace client::hud
