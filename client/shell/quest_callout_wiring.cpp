// The quest call-outs and the game's user character.
#include "client/shell/quest_callout_wiring.h"

#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace client::shell {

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

int64_t RefreshNpcQuestState(int64_t npcKey) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return 0;
  // Found first: the quest rules run scripts, which must not meet a walk
  // of the map in hand.
  client::characters::CClientCharNPC* npc = nullptr;
  for (const auto& [id, character] : game->m_mapNPC)
    if (id.key == static_cast<uint32_t>(npcKey) && npc == nullptr)
      npc = dynamic_cast<client::characters::CClientCharNPC*>(character);
  if (npc != nullptr) npc->refreshTag(true);
  return 0;
}

}  // namespace client::shell
