// The local player's reputation questions, which its reputation manager
// in the actor table answers.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/client_char_user.h"
#include "script/script_call.h"

namespace client::characters {
namespace {

// The manager's method of the faction, its answer on top; false (nothing
// pushed) without the manager or the method.
bool callManager(lua_State* L, const luabind::object& actor, const char* method, int32_t faction) {
  if (!detail::isTable(L, actor)) return false;
  const luabind::object manager = actor["_tReputationManager"];
  if (!detail::pushActorMethod(L, manager, method)) return false;
  lua_pushnumber(L, faction);
  detail::protectedCall(L, 2);
  return true;
}

// The manager's whole-number answer; the fallback without one.
int32_t managerInteger(const luabind::object& actor, const char* label, const char* method,
                       int32_t faction, int32_t fallback) {
  return orvix::script::ScriptCallResult(label, fallback, [&](lua_State* L) {
    int32_t answer = fallback;
    if (callManager(L, actor, method, faction)) detail::topToInteger(L, answer);
    return answer;
  });
}

}  // namespace

bool CClientCharUser::getAttackable(int32_t faction) {
  return orvix::script::ScriptCallResult(
      "CClientCharUser::getAttackable", false, [&](lua_State* L) {
        return callManager(L, _objActor, "getAttackable", faction) && lua_toboolean(L, -1) != 0;
      });
}

int32_t CClientCharUser::getReputation(int32_t faction) {
  return managerInteger(_objActor, "CClientCharUser::getReputation", "getReputation", faction, 0);
}

int32_t CClientCharUser::getReputationRank(int32_t faction) {
  return managerInteger(_objActor, "CClientCharUser::getReputationRank", "getReputationRank",
                        faction, 4);
}

}  // namespace client::characters
