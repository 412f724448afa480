// The most money and deposit the local player may have, as the scripts
// give them: Max_Money_Onbody.getMaxMoney and .getMaxDeposit with the
// local player; 0 with a log line when the scripts give no number.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/dialogs/character/equip_dialog.h"
#include "equip_services.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {
// What differs between the two limits: the function looked up in the table, the labels for the
// call and its type checks, and the line logged on failure.
struct LimitCall {
  const char* label;
  const char* tableLabel;
  const char* functionLabel;
  const char* function;
  const char* failure;
};

// Each early return in the script call leaves answered false, so a missing table, a missing
// function or a result of the wrong type all lead to the failure line and 0.
int32_t callLimit(const LimitCall& call) {
  // Kept apart from the limit so that a 0 the script really gave is not taken for a failure.
  bool answered = false;
  int32_t limit = 0;
  orvix::script::ScriptCall(call.label, [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object table = luabind::globals(L)["Max_Money_Onbody"];
    if (!manager->checkObjType(table, LUA_TTABLE, true, call.tableLabel)) return;
    luabind::object function = table[call.function];
    if (!manager->checkObjType(function, LUA_TFUNCTION, true, call.functionLabel)) return;
    // Lua expects the function on the stack below its arguments, so it is pushed before the user.
    function.push(L);
    // Without a user nil is passed, so there is still exactly the one argument that lua_pcall is
    // told about.
    luabind::object user = equip_services::UserScriptObject(L);
    if (user.is_valid())
      user.push(L);
    else
      lua_pushnil(L);
    // A failed call leaves its error message on the stack instead of a result, so the lambda is
    // left before that could be read as a limit.
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    // The type is compared strictly: a string such as "100" is refused, although lua_tointeger
    // would convert it.
    if (lua_type(L, -1) != LUA_TNUMBER) return;
    limit = static_cast<int32_t>(lua_tointeger(L, -1));
    answered = true;
  });
  if (!answered) {
    orvix::kernel::LogInfo("%s", call.failure);
    return 0;
  }
  return limit;
}
}  // namespace

// Asks the scripts on each call and keeps no copy, so a changed limit shows at the next call.
int32_t CDlgEquip::luaGetMaxMoneyOnBody() {
  return callLimit(
      {"CDlgEquip::luaGetMaxMoneyOnBody", "[CDlgEquip::luaGetMaxMoneyOnBody] - Max_Money_Onbody",
       "[CDlgEquip::luaGetMaxMoneyOnBody] - Max_Money_Onbody.getMaxMoney", "getMaxMoney",
       "[CDlgEquip::luaGetMaxMoneyOnBody]: GetMaxMoneyOnBody Error! \r\n"});
}

int32_t CDlgEquip::luaGetMaxDepositOnBody() {
  return callLimit({"CDlgEquip::luaGetMaxDepositOnBody",
                    "[CDlgEquip::luaGetMaxDepositOnBody] - Max_Money_Onbody",
                    "[CDlgEquip::luaGetMaxDepositOnBody] - Max_Money_Onbody.getMaxDeposit",
                    "getMaxDeposit",
                    "[CDlgEquip::luaGetMaxDepositOnBody]: luaGetMaxDepositOnBody Error! \r\n"});
}

}  // namespace client::dialogs
