// What the local player's property, faction, reputation and level changes
// ask of the game: the NPCs' quest signs and the head names of the NPCs
// and players; and the messages the game hands to the local player.
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace cvgame::world {

void CGame::checkNpcQuestState(client::characters::CClientCharNPC* npc) {
  refreshNpcQuestMarks(npc);
}

void CGame::refreshNpcNames() { updateNPCsNameShow(0); }

void CGame::refreshPlayerNames() { updatePlayersNameShow(0); }

void CGame::onUserLevelChanged() {
  for (auto* map : {&m_mapNPC, &m_mapCorpse})
    for (auto& [id, character] : *map) character->refreshHeadText();
}

int CGame::handleUserMessage(uint16_t id, const uint8_t* message, uint32_t length) {
  // GMA2C_PLAYER_LUA_BUFFER_LIST
  constexpr uint16_t kBufferList = 833;
  if (m_pUser == nullptr) return -1;
  if (id == kBufferList) return m_pUser->onBufferList(message, length);
  return -1;
}

}  // namespace cvgame::world
