// The stand-in's weapon ranking chart (1232, its "rankings" world script)
// through the real cv_clients on the sample world: once the map is loaded
// the chart's two entries reach the sample's "RankingCharts", whose notes
// are read back from the client's run log, and the chart is drawn once.
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class RankingsOnScreen : public WorldScriptsOnScreen {};

TEST_F(RankingsOnScreen, TheWeaponChartReachesTheSampleScript) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Rankings}));
  EXPECT_TRUE(awaitKeepAlives(2, "rankings_alive"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(TimesIn(log, "[sample] weapon chart item 500 with table value 91.5 and value 9100"), 1u)
      << log.substr(0, 4000);
  EXPECT_EQ(TimesIn(log, "[sample] weapon chart entry Sample blade: 1 9100 3 40"), 1u);
  EXPECT_EQ(TimesIn(log, "[sample] weapon chart item 501 with table value 87 and value 8700"), 1u);
  EXPECT_EQ(TimesIn(log, "[sample] weapon chart entry Sample axe: 2 8700 4 38"), 1u);
  EXPECT_EQ(TimesIn(log, "[sample] weapon chart 3 drawn from page 1 (true)"), 1u);
  EXPECT_EQ(log.find("[CClientCharUser] message 1232"), std::string::npos);
  EXPECT_EQ(log.find("[LUA]error"), std::string::npos);
  if (HasFailure()) keep("rankings_end");
}

}  // namespace
}  // namespace world_scripts_screen
