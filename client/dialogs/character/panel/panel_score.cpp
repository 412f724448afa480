// The total equipment score: for each worn record of set 0, the scripts'
// ItemManager.calcItemScore of ItemManager.getEquipItem(user, position),
// the numbers summed. A position whose call fails adds nothing.
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <luabind/luabind.hpp>

#include "../equip/equip_services.h"
#include "client/dialogs/character/equip_dialog.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {
constexpr const char* kLabel = "CDlgEquip::calcTotalEquipScore";

// An object without a value becomes nil here, so the script function still gets both of its
// arguments in their places.
void pushOrNil(lua_State* L, const luabind::object& value) {
  if (value.is_valid())
    value.push(L);
  else
    lua_pushnil(L);
}
}  // namespace

int32_t CDlgEquip::calcTotalEquipScore() {
  luabind::object getEquipItem;
  luabind::object calcItemScore;
  // Both functions are looked up once, ahead of the loop; if either is missing, the score is 0 and
  // no position is tried.
  const bool found = orvix::script::ScriptCallResult(kLabel, false, [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    return manager->getLuaObj(getEquipItem, "ItemManager.getEquipItem", LUA_TFUNCTION) &&
           manager->getLuaObj(calcItemScore, "ItemManager.calcItemScore", LUA_TFUNCTION);
  });
  if (!found) return 0;
  int64_t total = 0;
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    if (m_aEquip[position].nID == 0) continue;
    // Each position runs in its own protected call, so an error thrown for one leaves the sum of
    // the others intact.
    orvix::script::ScriptCall(kLabel, [&](lua_State* L) {
      getEquipItem.push(L);
      pushOrNil(L, equip_services::UserScriptObject(L));
      lua_pushinteger(L, static_cast<lua_Integer>(position));
      if (lua_pcall(L, 2, 1, 0) != 0) throw luabind::error(L);
      // The absolute index stays right after calcItemScore is pushed above the item, where -1
      // would then name the function.
      const int item = lua_gettop(L);
      calcItemScore.push(L);
      lua_pushvalue(L, item);
      if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
      // Only a real number counts: lua_tonumber alone would also convert a string such as "12".
      if (lua_type(L, -1) != LUA_TNUMBER) return;
      // Fractions are cut toward zero, 12.9 to 12 and -3.7 to -3. NaN and infinity are skipped,
      // and the clamp keeps the cast and the 64-bit sum in range.
      const double score = std::trunc(lua_tonumber(L, -1));
      if (std::isfinite(score))
        total += static_cast<int64_t>(std::clamp<double>(score, -1e15, 1e15));
    });
  }
  return static_cast<int32_t>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace client::dialogs
