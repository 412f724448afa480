// The team manager's answers to the team records' changes: the members'
// characters, their titles, the head icons and the local team's scripts.
#include <array>

#include "client/game/team/team_manager_client.h"
#include "client/game/team/team_world.h"
#include "orvix/kernel/logger.h"

namespace cvgame::team {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;

// Carries changes of the team records over to the characters in the world and to the scripts. Each
// hook finds its record by the local handle and returns false with a logged line when there is
// none. Whether the scripts hear of a change depends on isLocalTeam, which reads the handle on the
// local player's character, so its place before or after setTeam and clearCharacterTeam matters.
bool TeamManager_Client::onAddTeamMember(const bxMPID& localTeam,
                                         const zephrin::TeamMember* member) {
  if (member == nullptr || !member->isValid()) {
    LogError("[TeamManager_Client::onAddTeamMember]: member invalid! \r\n");
    return false;
  }
  TeamCharacter* player = world_ != nullptr ? world_->playerByDBID(member->_nDBID) : nullptr;
  if (player != nullptr) {
    world_->setTeam(*player, localTeam, member->_cIndex);
    world_->refreshTitle(*player);
  }
  zephrin::Team* team = getTeam(localTeam);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onAddTeamMember]: NULL == pTeam! \r\n");
    return false;
  }
  // The captain's title shows the member count.
  if (member->_cIndex != team->_cCaptain)
    if (const zephrin::TeamMember* captain = captainOf(*team)) refreshTitleOf(captain->_nDBID);
  // Asked after setTeam above: when the new member is the local player, the character must already
  // carry this handle for isLocalTeam to be true.
  if (isLocalTeam(localTeam)) luaAddMemberInfo(*member);
  if (player != nullptr && player == localPlayer()) world_->setHeadIcons(team->_headIconTargets);
  return true;
}

bool TeamManager_Client::onKickTeamMember(const bxMPID& localTeam,
                                          const zephrin::TeamMember* member, bool teamEmpty) {
  if (member == nullptr || !member->isValid()) {
    LogError("[TeamManager_Client::onKickTeamMember]: member invalid! \r\n");
    return false;
  }
  // Must come before clearCharacterTeam: once the local player's handle is cleared, isLocalTeam
  // answers false and the script would miss the player's own removal.
  if (isLocalTeam(localTeam)) luaDelMemberInfo(*member);
  TeamCharacter* player = world_ != nullptr ? world_->playerByDBID(member->_nDBID) : nullptr;
  if (player != nullptr) {
    clearCharacterTeam(*player);
    // localDatabaseId gives 0 without a local player, so the separate null test keeps a character
    // whose id is 0 from matching.
    if (world_->databaseId(*player) == localDatabaseId() && localPlayer() != nullptr) {
      const std::array<zephrin::HeadIconTarget, zephrin::kTeamHeadIconCount> empty{};
      world_->setHeadIcons(empty);
      luaOnLeaveTeam();
    }
  }
  zephrin::Team* team = getTeam(localTeam);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onKickTeamMember]: NULL == pTeam! \r\n");
    return false;
  }
  if (member->_cIndex != team->_cCaptain)
    if (const zephrin::TeamMember* captain = captainOf(*team)) refreshTitleOf(captain->_nDBID);
  // The record goes with its last member, and with it the id's entry.
  if (teamEmpty) dropTeam(team->_MPID);
  return true;
}

bool TeamManager_Client::onChangeCaptain(const bxMPID& localTeam, uint8_t oldCaptain,
                                         uint8_t newCaptain) {
  zephrin::Team* team = getTeam(localTeam);
  if (team == nullptr) {
    LogError("[TeamManager_Client::onChangeCaptain]: NULL == pTeam! \r\n");
    return false;
  }
  const zephrin::TeamMember* captain = team->getMember(newCaptain);
  if (captain == nullptr) {
    LogError("[TeamManager_Client::onChangeCaptain]: NULL == pMemberNewCap! \r\n");
    return false;
  }
  if (isLocalTeam(localTeam)) luaChangeCaptain(*captain);
  refreshTitleOf(captain->_nDBID);
  // The old captain's slot may be empty by now, so a missing member is skipped here, while a
  // missing new captain above is an error.
  if (const zephrin::TeamMember* old = team->getMember(oldCaptain)) refreshTitleOf(old->_nDBID);
  return true;
}

}  // namespace cvgame::team
