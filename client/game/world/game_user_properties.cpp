// What the local player's property, faction, reputation and level changes
// ask of the game: the NPCs' quest signs and the head names of the NPCs
// and players.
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

}  // namespace cvgame::world
