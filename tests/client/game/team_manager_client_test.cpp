// The client's team manager: its pool sized by "MAX-TEAM-COUNT", and the
// warning that names the configuration file when it is missing.
#include "client/game/team/team_manager_client.h"

#include <gtest/gtest.h>

#include "orvix/kernel/core_config.h"
#include "support/capture_appender.h"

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

TEST(TeamManagerClient, MissingTeamCountWarnsWithTheConfigurationFile) {
  orvix::kernel::CoreConfig config("no-such-coreconfig.xml");
  orvix::test::CaptureAppender log;
  TeamManager_Client manager(config);
  EXPECT_EQ(manager.poolSlots(), 64u);
  const std::string expected = "[TeamManager_Client::TeamManager_Client] " + config.fileName() +
                               " no MAX-TEAM-COUNT. use 32 default.\r\n";
  EXPECT_EQ(log.messages(), std::vector<std::string>{expected});
  // A store that has the count says nothing.
  config.setIntegerVar("MAX-TEAM-COUNT", 0);
  log.clear();
  TeamManager_Client empty(config);
  EXPECT_EQ(empty.poolSlots(), 0u);
  EXPECT_TRUE(log.messages().empty());
  // An empty pool grows at the first team.
  EXPECT_NE(empty.getTeam(empty.addTeam(orvix::kernel::bxMPID{1, 1})), nullptr);
}

}  // namespace
}  // namespace cvgame::team
