// The team manager's per-frame recovery estimate of the local team's
// members out of sight, and the property values of members.
#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/logger.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;

void TeamManager_Client::update(uint32_t frameMs) {
  zephrin::Team* team = localTeam();
  if (team == nullptr) return;
  for (uint8_t slot = 0; slot < zephrin::kMaxTeamMemberCount; ++slot) {
    zephrin::TeamMember* member = team->getMember(slot);
    if (member == nullptr) continue;
    // In sight its values come from the messages and from its character;
    // a character of another database id under that id does not count.
    TeamCharacter* player = world_->playerById(member->_mpidSA);
    if (player != nullptr && world_->databaseId(*player) == member->_nDBID) continue;
    member->addRecoverTime(frameMs);
    const bool hp = member->recoverHP(nullptr, 1.0f);
    const bool mp = member->recoverMP(nullptr, 1.0f);
    const bool ep = member->recoverEP(nullptr, 1.0f);
    if (hp || mp || ep) luaUpdateMemberInfo(*member);
  }
}

bool TeamManager_Client::updateTeamMemberPro(const bxMPID& localTeam, uint8_t slot, uint8_t proType,
                                             const uint8_t* value, uint32_t length) {
  zephrin::Team* team = getTeam(localTeam);
  if (team == nullptr) {
    LogError("[TeamManager_Client::updateTeamMemberPro]:NULL == pTeam! \r\n");
    return false;
  }
  zephrin::TeamMember* member = team->getMember(slot);
  if (member == nullptr) {
    LogError("[TeamManager_Client::updateTeamMemberPro]:NULL == pMember! \r\n");
    return false;
  }
  if (!member->setPro(team, proType, value, length)) {
    LogError("[TeamManager_Client::updateTeamMemberPro]: setPro failed! \r\n");
    return false;
  }
  if (!isLocalTeam(localTeam)) return true;
  if (TeamCharacter* player = world_->playerById(member->_mpidSA))
    world_->values(*player, member->_nHP, member->_nMP, member->_nEP);
  luaUpdateMemberInfo(*member);
  return true;
}

}  // namespace cvgame::team
