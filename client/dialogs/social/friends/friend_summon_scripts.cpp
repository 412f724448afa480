// The script questions of the summon and teleport chains and of the
// friends window's summon button. A missing table or function skips the
// call (logged through the manager's type check where a check label is
// named); a failed call, or an answer that is not a boolean, is logged
// under the error label and the step goes on with its neutral answer.
#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>

#include "client/dialogs/social/friend_summon.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::friend_scripts {

namespace {

LuaManager& manager() { return *LuaManager::getInstance(); }

// parent[name] into out when it has the type; a label logs a miss.
bool fieldOfType(const luabind::object& parent, const char* name, int type, const char* label,
                 luabind::object& out) {
  const luabind::object value = parent[name];
  if (!manager().checkObjType(value, type, label != nullptr, label != nullptr ? label : ""))
    return false;
  out = value;
  return true;
}

// The function of a global table; false when either is missing.
bool tableFunction(const char* table, const char* function, const char* tableLabel,
                   const char* functionLabel, luabind::object& out) {
  luabind::object owner;
  return fieldOfType(manager().getGlobals(), table, LUA_TTABLE, tableLabel, owner) &&
         fieldOfType(owner, function, LUA_TFUNCTION, functionLabel, out);
}

// A script's answer that must be a boolean; anything else fails the call.
bool booleanAnswer(const luabind::object& answer, const char* function) {
  if (luabind::type(answer) != LUA_TBOOLEAN)
    throw std::runtime_error(std::string(function) + " answered a " +
                             lua_typename(answer.interpreter(), luabind::type(answer)) +
                             ", not a boolean");
  return luabind::object_cast<bool>(answer);
}

}  // namespace

bool checkNeedHintWhenSummon(int32_t ownDBID, int32_t friendDBID) {
  constexpr const char* kLabel =
      "[CDlgSoce_Friend::checkNeedHintWhenSummon] Sociality.checkFriendSummon";
  return orvix::script::ScriptCallResult(kLabel, true, [&](lua_State*) {
    luabind::object callee;
    if (!tableFunction("Sociality", "checkFriendSummon", "Sociality", "Sociality.checkFriendSummon",
                       callee))
      return true;
    const luabind::object answer =
        luabind::call_function<luabind::object>(callee, ownDBID, friendDBID);
    return !booleanAnswer(answer, "Sociality.checkFriendSummon");
  });
}

bool callBackAllows(const char* function, const char* label) {
  return orvix::script::ScriptCallResult(label, true, [&](lua_State*) {
    luabind::object callee;
    if (!tableFunction("CallBack", function, label, label, callee)) return true;
    const luabind::object answer = luabind::call_function<luabind::object>(callee);
    return booleanAnswer(answer, function);
  });
}

void checkCanTeleport(uint16_t mapId) {
  orvix::script::ScriptCall("CDlgSoce_Friend::teleportToFriend", [&](lua_State*) {
    luabind::object callee;
    if (!tableFunction("EnchantItem", "checkCanTeleport", nullptr, nullptr, callee)) return;
    luabind::call_function<void>(callee, static_cast<int32_t>(mapId));
  });
}

void checkCanSummon() {
  orvix::script::ScriptCall("CDlgSoce_Friend::ProcessMsg", [&](lua_State*) {
    luabind::object callee;
    if (!tableFunction("EnchantItem", "checkCanSummon", nullptr, nullptr, callee)) return;
    luabind::call_function<void>(callee);
  });
}

}  // namespace client::dialogs::friend_scripts
