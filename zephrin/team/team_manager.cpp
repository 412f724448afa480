// The team manager: teams in a pool under local ids, the map from the
// server's team ids, and the hooks called after each change.
#include "zephrin/team_manager.h"

#include "orvix/kernel/logger.h"

namespace zephrin {

using orvix::kernel::LogError;

TeamManager_Local::~TeamManager_Local() { _mapTeamLocal.clear(); }

Team* TeamManager_Local::getTeam(const bxMPID& localId) { return _Pool[localId]; }

bxMPID TeamManager_Local::addTeam(const bxMPID& serverId) {
  if (serverId == bxMPID{}) return bxMPID{};
  // A team already held for this server id would stay in the pool with no
  // way left to reach it; it is released first.
  auto earlier = _mapTeamLocal.find(serverId);
  if (earlier != _mapTeamLocal.end() && getTeam(earlier->second) != nullptr)
    _Pool.release(earlier->second);
  Team* team = nullptr;
  const bxMPID localId = _Pool.allocate(&team);
  if (team == nullptr) {
    LogError("[TeamManager_Local::addTeam]: _Pool full! \r\n");
    return bxMPID{};
  }
  team->_MPID = serverId;
  _mapTeamLocal[serverId] = localId;
  return localId;
}

bool TeamManager_Local::addTeamMember(const TeamMember* member) {
  if (member == nullptr || !member->isValid()) {
    LogError("[TeamManager_Local::addTeamMember]: member invalid! \r\n");
    return false;
  }
  bxMPID localId;
  auto entry = _mapTeamLocal.find(member->_mpidTeam);
  if (entry != _mapTeamLocal.end()) localId = entry->second;
  if (localId == bxMPID{}) {
    localId = addTeam(member->_mpidTeam);
    if (localId == bxMPID{}) {
      LogError("[TeamManager_Local::addTeamMember]: addTeam failed! \r\n");
      return false;
    }
  }
  Team* team = getTeam(localId);
  if (team == nullptr) {
    LogError("[TeamManager_Local::addTeamMember]: NULL == pTeam! \r\n");
    return false;
  }
  if (!team->setMember(*member)) return false;
  onAddTeamMember(localId, member);
  return true;
}

Team* TeamManager_Local::knownTeam(const bxMPID& serverId, bxMPID& localId) {
  auto entry = _mapTeamLocal.find(serverId);
  localId = entry != _mapTeamLocal.end() ? entry->second : bxMPID{};
  if (localId == bxMPID{}) {
    LogError("[TeamManager_Local::kickTeamMember]: INVALID_MPID == mpidTeamLocal! \r\n");
    return nullptr;
  }
  Team* team = getTeam(localId);
  if (team == nullptr) LogError("[TeamManager_Local::kickTeamMember]: NULL == pTeam! \r\n");
  return team;
}

bool TeamManager_Local::kickTeamMember(const bxMPID& serverId, uint8_t slot) {
  if (serverId == bxMPID{} || slot >= kMaxTeamMemberCount) return false;
  bxMPID localId;
  Team* team = knownTeam(serverId, localId);
  if (team == nullptr) return false;
  const TeamMember* member = team->getMember(slot);
  if (member == nullptr) {
    LogError("[TeamManager_Local::kickTeamMember]: NULL == pMember! \r\n");
    return false;
  }
  const TeamMember removed = *member;
  const uint8_t remaining = team->delMember(slot);
  onKickTeamMember(localId, &removed, remaining == 0);
  return true;
}

bool TeamManager_Local::setCaptain(const bxMPID& serverId, uint8_t slot) {
  if (serverId == bxMPID{} || slot >= kMaxTeamMemberCount) return false;
  bxMPID localId;
  Team* team = knownTeam(serverId, localId);
  if (team == nullptr) return false;
  const uint8_t oldCaptain = team->_cCaptain;
  if (!team->setCaptain(slot)) {
    LogError("[TeamManager_Local::kickTeamMember]: setCaptain failed! \r\n");
    return false;
  }
  onChangeCaptain(localId, oldCaptain, slot);
  return true;
}

void TeamManager_Local::removeTeam(const bxMPID& serverId) {
  auto entry = _mapTeamLocal.find(serverId);
  if (entry == _mapTeamLocal.end()) return;
  _Pool.release(entry->second);
  _mapTeamLocal.erase(entry);
}

bool TeamManager_Local::onAddTeamMember(const bxMPID&, const TeamMember*) { return true; }

bool TeamManager_Local::onKickTeamMember(const bxMPID&, const TeamMember*, bool) { return true; }

bool TeamManager_Local::onChangeCaptain(const bxMPID&, uint8_t, uint8_t) { return true; }

}  // namespace zephrin
