// The local player's reputation questions, which its reputation manager
// in the actor table answers.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "actor/actor_call.h"
#include "client/characters/client_char_user.h"
#include "script/script_call.h"

namespace client::characters {

bool CClientCharUser::getAttackable(int32_t faction) {
  return orvix::script::ScriptCallResult(
      "CClientCharUser::getAttackable", false, [&](lua_State* L) {
        if (!detail::isTable(L, _objActor)) return false;
        const luabind::object manager = _objActor["_tReputationManager"];
        if (!detail::pushActorMethod(L, manager, "getAttackable")) return false;
        lua_pushnumber(L, faction);
        detail::protectedCall(L, 2);
        return lua_toboolean(L, -1) != 0;
      });
}

}  // namespace client::characters
