// The action bars' server list and kept layout through the real cv_clients
// on the sample world: the stand-in's list puts the skill book's skills 1
// and 2 and the potion stack on bar 2's page (its first three cells, bar 2
// at the top left); a click on the main bar's open-next button opens bar
// 3, and the layout the bars hand to the sample's "SpeedbarDlg"."save" is
// logged. No hook of the list, the drops or the layout is left unkept.
#include <gtest/gtest.h>

#include <string>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The main bar's open-next button (at 236, 14 of its frame at 8, 204).
constexpr int kOpenNextX = 8 + 236 + 6, kOpenNextY = 204 + 14 + 6;

class ActionBarRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  void SetUp() override {
    configureStandIn = [](LoginRoadConfig& config) { config.actionBars = true; };
  }
};

TEST_F(ActionBarRoadOnScreen, TheListedEntriesShowAndOpeningABarSavesTheLayout) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_EQ(awaitPicture("action_bar_road_list", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleActionBarMismatch(pixel) +
                                  orvix::test::SampleSecondBarMismatch(pixel);
                         }),
            "");
  ASSERT_TRUE(click(kOpenNextX, kOpenNextY));
  EXPECT_EQ(awaitLogLines("action_bar_road_save", {"[sample] action-bar layout saved: "}), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  for (const char* absent : {"not kept yet", "CDlgSpeedBar has no handler yet",
                             "[GMA2C_PLAYER_SPEEDBARLIST] bad length"})
    EXPECT_EQ(log.find(absent), std::string::npos) << absent;
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("action_bar_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
