// The main tool bar through the real cv_clients on the sample world: once
// the world is entered the tool bar stands at the bottom right with its
// buttons and the soul orb filled in the orb's colour, the experience bar
// at the user's 250 of 1000, the game's calls to
// the tool bar and the background are answered, and a click on its system
// button opens the system menu.
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The sample's tool bar (gui/maintoolbar.xml) in the 640 x 480 window:
// its frame 172 x 47 at (460, 433), the orb 36 x 36 at (4, 4) in it, the
// system button 20 x 20 at (56, 26); the system menu (gui/system.xml) at
// (432, 200) with its first button at (12, 12) in it.
constexpr int kBarX = 460, kBarY = 433;
// The system button's body at (3, 3), beside its caption.
constexpr int kSystemX = kBarX + 56 + 3, kSystemY = kBarY + 26 + 3;
constexpr int kOrbX = kBarX + 4 + 18, kOrbLowY = kBarY + 4 + 30;
constexpr int kMenuButtonX = 432 + 12 + 6, kMenuButtonY = 200 + 12 + 6;

// The experience bar along the bottom 8 rows, filled in gold to 250 of
// the 1000 that level 3 needs: a quarter of the 640 columns.
constexpr int kExpRow = 476, kExpFilledX = 80, kExpEmptyX = 240;
bool Gold(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, b = rgb & 0xFF;
  return r > b + 60;
}

// The orb's flat colour (s2t_entry.lua's createSkin2_SoulOrb) is purple:
// red and blue well above green.
bool Purple(uint32_t rgb) {
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return r > g + 40 && b > g + 40;
}

class ToolbarRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(ToolbarRoadOnScreen, TheToolBarAndItsOrbShowAndTheSystemButtonOpensTheMenu) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_EQ(
      awaitPicture("toolbar_road_bar", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) {
                     std::string wrong;
                     if (!NearColour(pixel(kSystemX, kSystemY), kButtonBody))
                       wrong += "no system button\n";
                     if (!Purple(pixel(kOrbX, kOrbLowY))) wrong += "no orb filled\n";
                     if (!Gold(pixel(kExpFilledX, kExpRow)) || Gold(pixel(kExpEmptyX, kExpRow)))
                       wrong += "no experience bar at a quarter\n";
                     return wrong;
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
  EXPECT_EQ(log.find("CDlgMainToolbar is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("CDlgBackground is not there yet"), std::string::npos);
  EXPECT_EQ(log.find("[MainToolbar]"), std::string::npos) << "every button reaches the game";
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("toolbar_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
