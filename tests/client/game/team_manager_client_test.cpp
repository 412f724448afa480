// The client's team manager: its pool sized by "MAX-TEAM-COUNT".
#include "client/game/team/team_manager_client.h"

#include <gtest/gtest.h>

#include "orvix/kernel/core_config.h"

namespace cvgame::team {
namespace {

TEST(TeamManagerClient, PoolSizedByTheConfiguredTeamCount) {
  struct Case {
    const char* name;
    bool set;
    int32_t count;
    uint32_t teams;
    uint32_t slots;  // whole blocks of 64
  };
  for (const Case& c :
       {Case{"missing", false, 0, 32, 64}, Case{"zero", true, 0, 0, 0},
        Case{"negative", true, -5, 0, 0}, Case{"one", true, 1, 1, 64}, Case{"64", true, 64, 64, 64},
        Case{"65", true, 65, 65, 128}, Case{"200", true, 200, 200, 256}}) {
    orvix::kernel::CoreConfig config("no-such-coreconfig.xml");
    if (c.set) config.setIntegerVar("max-team-count", c.count);
    EXPECT_EQ(TeamManager_Client::TeamCount(config), c.teams) << c.name;
    TeamManager_Client manager(config);
    EXPECT_EQ(manager.poolSlots(), c.slots) << c.name;
  }
  // The teams the pool gives out are usable.
  orvix::kernel::CoreConfig config("no-such-coreconfig.xml");
  TeamManager_Client manager(config);
  const orvix::kernel::bxMPID local = manager.addTeam(orvix::kernel::bxMPID{7, 9});
  EXPECT_NE(manager.getTeam(local), nullptr);
}

}  // namespace
}  // namespace cvgame::team
