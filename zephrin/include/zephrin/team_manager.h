#pragma once
// The teams the process knows: each Team lives in a pool that hands out
// local ids, and a map leads from the server's team id to the local id.
// After each change of membership or captain a virtual hook lets a derived
// manager bring the rest of the program up to date.
#include <map>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"
#include "zephrin/team.h"

namespace zephrin {

class TeamManager_Local {
 public:
  using TeamPool = orvix::kernel::CMemoryPool<Team, 1, 64, orvix::kernel::LockNull>;

  TeamManager_Local() = default;
  virtual ~TeamManager_Local();

  // The team of a live local id; null for a stale, free or null one.
  Team* getTeam(const bxMPID& localId);
  // A new team for the server id; the local id, or null for a null server
  // id or a full pool. A team already held for that server id is released.
  bxMPID addTeam(const bxMPID& serverId);
  // Stores the member in its team, creating the team when it is unknown;
  // calls onAddTeamMember. False with an Error line on failure.
  bool addTeamMember(const TeamMember* member);
  // Empties the slot; calls onKickTeamMember with a copy of the member taken
  // before and whether the team is now empty. The team stays.
  bool kickTeamMember(const bxMPID& serverId, uint8_t slot);
  // Makes slot the captain and calls onChangeCaptain.
  bool setCaptain(const bxMPID& serverId, uint8_t slot);
  // Releases the team of the server id; nothing when it is not known.
  void removeTeam(const bxMPID& serverId);

  // Hooks for derived managers; the results are ignored.
  virtual bool onAddTeamMember(const bxMPID& localId, const TeamMember* member);
  virtual bool onKickTeamMember(const bxMPID& localId, const TeamMember* member, bool teamEmpty);
  virtual bool onChangeCaptain(const bxMPID& localId, uint8_t oldCaptain, uint8_t newCaptain);

  TeamManager_Local(const TeamManager_Local&) = delete;
  TeamManager_Local& operator=(const TeamManager_Local&) = delete;

  // Sized by the derived manager.
  TeamPool _Pool;
  std::map<bxMPID, bxMPID> _mapTeamLocal;

 private:
  // The team of a known server id, or null with the Error lines logged under
  // the kickTeamMember tag.
  Team* knownTeam(const bxMPID& serverId, bxMPID& localId);
};

}  // namespace zephrin
