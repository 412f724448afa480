/*
 * Fetches lists of numeric ids from a script function and keeps them by period, daily and weekly.
 * loadConfig() fills the lists inside a guarded script call, and list() only looks up what is
 * stored, so it finds nothing before a load has succeeded.
 */
#include <lua.h>

#include "common/protected_call.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/encourage_record.h"

namespace zephrin {

EncourageConfig& EncourageConfig::getInstance() {
  static EncourageConfig instance;
  return instance;
}

// A period gets its entry with its first stored id, so one without ids gives null here, not an
// empty list.
const std::vector<int32_t>* EncourageConfig::list(int32_t period) const {
  auto found = lists_.find(period);
  return found != lists_.end() ? &found->second : nullptr;
}

void EncourageConfig::loadConfig() {
  LuaManager& manager = *LuaManager::getInstance();
  if (manager.getCurrentState() == nullptr) {
    orvix::kernel::LogError("[EncourageConfig::loadConfig] <C> <qorwen> LUASTATE is NULL!\r\n");
    return;
  }
  luabind::object function;
  if (!manager.getLuaObj(function, "Encourage.getEncourageListConfigC", LUA_TFUNCTION)) return;
  orvix::script::ScriptCall("[EncourageConfig::loadConfig]", [&](lua_State* L) {
    detail::callProtected(L, 1, function);
    const luabind::object result(luabind::from_stack(L, -1));
    if (!manager.checkObjType(result, LUA_TTABLE, true, "Encourage.getEncourageListConfigC()"))
      return;
    for (int32_t period : {kDaily, kWeekly}) {
      const luabind::object list = result[period];
      // A missing or mistyped period is passed over, so the other one still loads.
      if (luabind::type(list) != LUA_TTABLE) continue;
      const int count = manager.getTableCount(list);
      for (int i = 1; i <= count; ++i) {
        const luabind::object value = list[i];
        if (luabind::type(value) != LUA_TNUMBER) continue;
        // Pushed for lua_tointeger and popped again, which keeps the stack level across the loop.
        value.push(L);
        lists_[period].push_back(static_cast<int32_t>(lua_tointeger(L, -1)));
        lua_pop(L, 1);
      }
    }
  });
}

}  // namespace zephrin
