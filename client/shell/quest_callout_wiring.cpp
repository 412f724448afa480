// The quest call-outs and the game's user character.
#include "client/shell/quest_callout_wiring.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace client::shell {

// Gives the quest call-outs the user character by pushing its own script object when that is valid
// and not nil, or else a wrapped pointer; with no game or no user the Lua stack is left untouched.
void PushLocalPlayer(lua_State* L) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return;
  if (user->_objUnit.is_valid() && luabind::type(user->_objUnit) != LUA_TNIL) {
    user->_objUnit.push(L);
    return;
  }
  luabind::object(L, user).push(L);
}

void WireQuestCallouts() { cvbind::setLocalPlayerPoint(&PushLocalPlayer); }

}  // namespace client::shell
