// The display options that the settings and the main view apply to all
// characters, and the per-frame label placement, in their visiting orders.
#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace cvgame::world {
namespace {

// NPC types that keep their labels whatever the option.
bool keepsLabel(int32_t npcType) {
  for (const int32_t kept : {8, 101, 104, 107, 201, 204, 210, 213})
    if (npcType == kept) return true;
  return false;
}

}  // namespace

void CGame::updateUserNameShow(int32_t value) {
  if (m_pUser == nullptr || !services_.labels) return;
  services_.labels(m_pUser, "headText", value);
  if (CClientCharBase* pet = services_.petShown ? services_.petShown(m_pUser) : nullptr)
    services_.labels(pet, "headText", value);
}

void CGame::updatePlayersNameShow(int32_t value) {
  if (!services_.labels) return;
  for (auto& [id, player] : m_mapPlayer) {
    CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr;
    if (player == m_pUser) {
      if (pet != nullptr) services_.labels(pet, "petName", value);
      continue;
    }
    services_.labels(player, "headText", value);
    if (pet != nullptr) {
      services_.labels(pet, "headText", value);
      services_.labels(pet, "petName", value);
    }
    services_.labels(player, "stallSign", value);
  }
}

void CGame::updateNPCsNameShow(int32_t value) {
  if (!services_.labels) return;
  for (auto* map : {&m_mapNPC, &m_mapCorpse})
    for (auto& [id, character] : *map)
      if (!keepsLabel(character->getMobType())) services_.labels(character, "headText", value);
}

void CGame::updateVehiclesNameShow(int32_t value) {
  if (!services_.labels) return;
  for (auto& [id, vehicle] : m_mapVehicle) services_.labels(vehicle, "headText", value);
}

void CGame::updateTeamLabels() {
  if (!services_.labels) return;
  for (auto& [id, player] : m_mapPlayer) services_.labels(player, "teamLabel", 0);
}

void CGame::setShowOtherPlayer(bool show) {
  if (static_cast<uint8_t>(show) == m_bShowOtherPlayer) return;
  m_bShowOtherPlayer = show ? 1 : 0;
  if (services_.points != nullptr)
    services_.points->dialogs.call("StringRes",
                                   show ? "TIP_UNHIDE_OTHERPLAYER" : "TIP_HIDE_OTHERPLAYER");
  for (auto& [id, player] : m_mapPlayer) {
    // The rule refreshes another player's stall sign and team label itself.
    updatePlayerVisibility(player);
    if (!services_.labels) continue;
    if (player == m_pUser) {
      services_.labels(player, "stallSign", 0);
      services_.labels(player, "teamLabel", 0);
      continue;
    }
    if (CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr)
      services_.labels(pet, "petName", show);
  }
}

void CGame::applyShadowSetting(int32_t value) {
  if (!services_.labels) return;
  for (auto& [id, player] : m_mapPlayer) services_.labels(player, "shadow", value);
  for (auto* map : {&m_mapNPC, &m_mapCorpse, &m_mapMercenary, &m_mapVehicle})
    for (auto& [id, character] : *map) services_.labels(character, "shadow", value);
}

void CGame::updateCharLabels() {
  if (!services_.labels) return;
  for (auto& [id, player] : m_mapPlayer) {
    services_.labels(player, "placeLabels", 0);
    if (CClientCharBase* pet = services_.petShown ? services_.petShown(player) : nullptr)
      services_.labels(pet, "placeLabels", 0);
  }
  for (auto* map : {&m_mapNPC, &m_mapCorpse, &m_mapMercenary})
    for (auto& [id, character] : *map) services_.labels(character, "placeLabels", 0);
}

void CGame::updateNamesShow(int show) {
  updateNPCsNameShow(show);
  updatePlayersNameShow(show);
  updateUserNameShow(show);
  updateVehiclesNameShow(show);
}

}  // namespace cvgame::world
