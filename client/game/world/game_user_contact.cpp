// What the local player's contacts and requests ask of the game object:
// the contact of an NPC, the NPC dialog, the requests to other players,
// vehicles boarded without a seat, the NPC of a database id, the message
// boxes of the home point and the world map's state.
#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/world/game.h"
#include "client/game/world/game_notices.h"

namespace cvgame::world {

namespace {

constexpr uint32_t kOkBoxStyle = 0;
constexpr uint32_t kQuestionBoxStyle = 4;

}  // namespace

void CGame::openPlayerStall(CClientCharBase* player) {
  if (m_pUser != nullptr) m_pUser->OpenStall(player);
}

void CGame::contactNPC(CClientCharBase* npc, bool flag) {
  NPCContact(dynamic_cast<client::characters::CClientCharNPC*>(npc), flag);
}

bool CGame::luaNpcDialog(uint32_t npcDBID, const std::string& text) {
  return LuaNPCDialog(npcDBID, text);
}

bool CGame::teamRequest(CClientCharBase* player) { return TeamRequest(player); }

bool CGame::tradeRequest(CClientCharBase* player) {
  auto* target = dynamic_cast<CClientCharPlayer*>(player);
  return target != nullptr && requestTrade(target);
}

bool CGame::pkRequest(CClientCharBase* player, int32_t mode) { return PKRequest(player, mode); }

bool CGame::battleAudienceRequest(CClientCharBase* player) { return requestBattleAudience(player); }

void CGame::enterVehicleAboard(const bxMPID& vehicle) { requestEnterVehicleAboard(vehicle); }
void CGame::leaveVehicleAboard() { requestLeaveVehicleAboard(); }

bool CGame::canBoardVehicle(CClientCharBase& vehicle) {
  auto* aboard = dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(&vehicle);
  return aboard != nullptr && aboard->canMoveAboard() && !aboard->isAboardFull(true);
}

float CGame::vehicleContactDisSq(CClientCharBase& vehicle) {
  auto* record = dynamic_cast<cvgame::vehicle::CClientCharVehicle*>(&vehicle);
  return record != nullptr ? record->getContactDisSq() : 0.0f;
}

CClientCharBase* CGame::npcByDBID(uint32_t dbid) {
  for (const auto& [id, npc] : m_mapNPC)
    if (npc != nullptr && npc->getDBID() == dbid) return npc;
  return nullptr;
}

void CGame::messageBox(const std::string& text, std::function<void()> confirmed) {
  if (!confirmed) {
    notices().messageBox(text, kOkBoxStyle, false, 0);
    return;
  }
  m_answerBoxes.ask(
      text, bxMPID{},
      [confirmed = std::move(confirmed)](uint8_t answer, const bxMPID&) {
        if (answer != 0) confirmed();
      },
      kQuestionBoxStyle);
}

bool CGame::worldMapShown() { return dialogPort().worldMapShown(); }

}  // namespace cvgame::world
