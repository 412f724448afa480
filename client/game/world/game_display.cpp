// The display options that the settings and the main view apply to all
// characters, and the per-frame label placement, in their visiting orders.
#include "client/characters/client_char_user.h"
#include "client/characters/head_text_rules.h"
#include "client/game/world/game.h"

namespace cvgame::world {

// The name options are read by each character itself (its display option
// bits); the value the callers pass only says which option changed.
void CGame::updateUserNameShow(int32_t) {
  if (m_pUser == nullptr) return;
  m_pUser->refreshHeadText();
  if (CClientCharBase* pet = services_.petShown ? services_.petShown(m_pUser) : nullptr)
    pet->refreshHeadText();
}

void CGame::updatePlayersNameShow(int32_t) {
  for (auto& [id, player] : m_mapPlayer) {
    CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr;
    if (player == m_pUser) {
      if (pet != nullptr) pet->refreshHeadText();
      continue;
    }
    player->refreshHeadText();
    if (pet != nullptr) pet->refreshHeadText();
    player->refreshStallLook();
  }
}

void CGame::updateNPCsNameShow(int32_t) {
  for (auto* map : {&m_mapNPC, &m_mapCorpse})
    for (auto& [id, character] : *map)
      // The types named only under the pointer keep their labels whatever
      // the option.
      if (!client::characters::isHoverNamedNpcType(static_cast<uint32_t>(character->getMobType())))
        character->refreshHeadText();
}

void CGame::updateVehiclesNameShow(int32_t) {
  for (auto& [id, vehicle] : m_mapVehicle) vehicle->refreshHeadText();
}

void CGame::updateTeamLabels() {
  for (auto& [id, player] : m_mapPlayer) player->updateTeamTitle();
}

void CGame::setShowOtherPlayer(bool show) {
  if (static_cast<uint8_t>(show) == m_bShowOtherPlayer) return;
  m_bShowOtherPlayer = show ? 1 : 0;
  if (services_.points != nullptr)
    services_.points->dialogs.call("StringRes",
                                   show ? "TIP_UNHIDE_OTHERPLAYER" : "TIP_HIDE_OTHERPLAYER");
  for (auto& [id, player] : m_mapPlayer) {
    // The rule refreshes another player's stall sign and team title itself.
    updatePlayerVisibility(player);
    if (player == m_pUser) {
      player->refreshStallLook();
      player->updateTeamTitle();
      continue;
    }
    if (CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr)
      pet->refreshHeadText();
  }
}

void CGame::applyShadowSetting(int32_t value) {
  for (auto& [id, player] : m_mapPlayer) player->setShadowVisible(value != 0);
  for (auto* map : {&m_mapNPC, &m_mapCorpse, &m_mapMercenary, &m_mapVehicle})
    for (auto& [id, character] : *map) character->setShadowVisible(value != 0);
}

// After the scene moved: every character's head laid out under the main
// camera, then the combat texts of all of them moved once.
void CGame::updateCharLabels() {
  client::characters::HeadScreenProjection projection;
  if (services_.view != nullptr && services_.view->headProjection(projection)) {
    for (auto& [id, player] : m_mapPlayer) {
      player->updateHeadScreenLayout(projection);
      if (CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr)
        pet->updateHeadScreenLayout(projection);
    }
    for (auto* map : {&m_mapNPC, &m_mapCorpse, &m_mapMercenary})
      for (auto& [id, character] : *map) character->updateHeadScreenLayout(projection);
  }
  CClientCharBase::layoutHeadTexts(m_fLastFrameSeconds);
}

void CGame::updateNamesShow(int show) {
  updateNPCsNameShow(show);
  updatePlayersNameShow(show);
  updateUserNameShow(show);
  updateVehiclesNameShow(show);
}

}  // namespace cvgame::world
