// The main tool bar through the real cv_clients on the sample world: once
// the world is entered the tool bar stands at the bottom right with its
// buttons and the soul orb filled in its material's colour, the experience
// bar at the user's 250 of 1000 with its figures, the game's calls to
// the tool bar and the background are answered, and a click on its system
// button opens the system menu.
#include <gtest/gtest.h>

#include <string>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The sample's tool bar (gui/maintoolbar.xml) in the 640 x 480 window:
// its frame 172 x 39 at (460, 433), above the experience bar, the system
// button 20 x 16 at (56, 21) in it; the system menu (gui/system.xml) at
// (432, 200) with its first button at (12, 12) in it.
constexpr int kBarX = 460, kBarY = 433;
// The system button's body at (3, 3), beside its caption.
constexpr int kSystemX = kBarX + 56 + 3, kSystemY = kBarY + 21 + 3;
constexpr int kMenuButtonX = 432 + 12 + 6, kMenuButtonY = 200 + 12 + 6;

class ToolbarRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(ToolbarRoadOnScreen, TheToolBarAndItsOrbShowAndTheSystemButtonOpensTheMenu) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_EQ(awaitPicture("toolbar_road_bar", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int height) {
                           return orvix::test::SampleToolbarMismatch(pixel, width, height);
                         }),
            "");
  ASSERT_TRUE(click(kSystemX, kSystemY));
  EXPECT_EQ(awaitPicture("toolbar_road_menu", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return NearColour(pixel(kMenuButtonX, kMenuButtonY), kButtonBody)
                                      ? std::string()
                                      : std::string("no system menu\n");
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("step 32 (ActionBar) is empty"), std::string::npos);
  EXPECT_EQ(log.find("CDlgMainToolbar is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("CDlgBackground is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("[MainToolbar]"), std::string::npos) << "every button reaches the game";
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("toolbar_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
