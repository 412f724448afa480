// The client's team manager: its pool sized from the configuration.
#include "client/game/team/team_manager_client.h"

#include "orvix/kernel/core_config.h"

namespace cvgame::team {

TeamManager_Client::TeamManager_Client()
    : TeamManager_Client(orvix::kernel::CoreConfig::instance()) {}

TeamManager_Client::TeamManager_Client(const orvix::kernel::CoreConfig& config) {
  poolSlots_ = _Pool.sizing(TeamCount(config));
}

uint32_t TeamManager_Client::TeamCount(const orvix::kernel::CoreConfig& config) {
  int32_t count = 0;
  if (!config.tryGetIntegerVar("MAX-TEAM-COUNT", &count) || count <= 0) return kDefaultTeamCount;
  return static_cast<uint32_t>(count);
}

}  // namespace cvgame::team
