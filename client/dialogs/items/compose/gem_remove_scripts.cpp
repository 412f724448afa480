// What the gem removal asks of the scripts: a gem's rare level from the
// item extras' table, and the removal's cost by its formula.
#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <optional>

#include "client/dialogs/items/compose/gem_remove.h"
#include "luabind/luabind.hpp"
#include "script/script_call.h"
#include "zephrin/formula_manager.h"

namespace client::dialogs {

namespace {

// Run protected: the entry of the gem id (argument 1) in the item
// extras' table, its "RareLevel" left on top; nothing when a step is no
// table. The lookups may reach the scripts' own index functions.
int pushRareLevel(lua_State* L) {
  const lua_Number id = lua_tonumber(L, 1);
  lua_getglobal(L, "ItemManager");
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "ItemExtraLuaInfo");
  if (!lua_istable(L, -1)) return 0;
  lua_pushnumber(L, id);
  lua_gettable(L, -2);
  if (!lua_istable(L, -1)) return 0;
  lua_getfield(L, -1, "RareLevel");
  return 1;
}

}  // namespace

std::optional<int32_t> GemRareLevel(uint32_t gemType, const char* label) {
  return orvix::script::ScriptCallResult(
      label, std::optional<int32_t>(), [&](lua_State* L) -> std::optional<int32_t> {
        lua_pushcfunction(L, &pushRareLevel);
        lua_pushnumber(L, static_cast<lua_Number>(gemType));
        if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
        if (lua_type(L, -1) != LUA_TNUMBER) return std::nullopt;
        const lua_Number level = lua_tonumber(L, -1);
        if (!std::isfinite(level) || level < INT32_MIN || level > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(level);
      });
}

uint32_t GemRemovalCost(int32_t rareLevel, int32_t gems) {
  const double arguments[2] = {static_cast<double>(rareLevel), static_cast<double>(gems)};
  double cost = 0;
  double* const results[1] = {&cost};
  zephrin::FormulaManager::getInstance().getResult(CDlgGemRemove::kCostFormula, arguments, results);
  if (!std::isfinite(cost) || cost <= 0.0) return 0;
  if (cost >= 4294967295.0) return UINT32_MAX;
  return static_cast<uint32_t>(std::trunc(cost));
}

}  // namespace client::dialogs
