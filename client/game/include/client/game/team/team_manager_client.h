#pragma once
// The client's team manager: the teams the client knows, in a pool sized
// by the configuration variable "MAX-TEAM-COUNT" (32 teams when it is
// missing or not positive). One is built with the client's globals; the
// team messages reach it through its target in the handler table.
#include <cstdint>
#include <string>

#include "orvix/kernel/bx_mpid.h"

#include "zephrin/team_manager.h"

namespace orvix::kernel {
class CoreConfig;
}

namespace cvgame::team {

class TeamManager_Client : public zephrin::TeamManager_Local {
 public:
  static constexpr int32_t kDefaultTeamCount = 32;

  // Sized from the process's configuration store.
  TeamManager_Client();
  // Sized from the given store.
  explicit TeamManager_Client(const orvix::kernel::CoreConfig& config);

  // The team count the store asks for.
  static uint32_t TeamCount(const orvix::kernel::CoreConfig& config);
  // The slots the pool holds (whole blocks of the pool).
  uint32_t poolSlots() const { return poolSlots_; }

  // ---- requests ----
  // Asks to join the team tid with the password (request 1057); false
  // when nothing was sent.
  bool requestJoinTeam(const orvix::kernel::bxMPID& tid, const std::string& password);

 private:
  uint32_t poolSlots_ = 0;
};

}  // namespace cvgame::team
