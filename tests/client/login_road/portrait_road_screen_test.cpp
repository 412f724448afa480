// The user portrait, the battle bonus choice and the player pop-up menu
// through the real cv_clients on the sample world. Once the world is
// entered the portrait shows the world entry's HP (60 of 100) in the
// more-half style's bar, the role's name and its level 3. The stand-in's
// battle bonus offer (735, the bonus at position 2) opens the choice in
// the window's middle; the pointer over its second column and a click
// there make the client send the choice 736 with position 2. A test
// build's addition to the sample's scripts then opens the pop-up menu on
// the other role in view (role 43): its entries for a player stack from
// its top, the head-icon entry last. Every call of the four dialogs
// finds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "client/game/messages/battle_bonus_messages.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The battle bonus choice (gui/battleBonuds.xml, 320 x 180 at 160, 150):
// four columns of 80, the second from 240.
constexpr int kBonusLeft = 160, kBonusTop = 150, kBonusColumn = 80;
constexpr int kSecondColumnX = kBonusLeft + kBonusColumn + kBonusColumn / 2;
constexpr int kSecondColumnY = kBonusTop + 90;

// The pop-up menu (gui/PlayerPopMenu.xml, 92 wide) opens with its top left
// corner where the script asks, its entries that apply to a player rows
// of 22 from 4 down, each a button from 6 to 86 across; the head-icon
// entry comes last.
constexpr int kMenuX = 300, kMenuY = 100, kMenuRow = 22, kPlayerEntries = 8;
constexpr int kMenuButtonColumn = kMenuX + 9;

// The bottom row of the menu's last button: the lowest row of the button
// body in the column left of the captions, -1 while the menu does not
// show.
int MenuBottomRow(const PixelAt& pixel, int height) {
  int bottom = -1;
  for (int y = kMenuY; y < height; ++y)
    if (NearColour(pixel(kMenuButtonColumn, y), orvix::test::kSampleButtonBody)) bottom = y;
  return bottom;
}

constexpr uint32_t kOtherRole = 43;
constexpr const char* kOfferHeard = "[test] the battle bonus offer";
constexpr const char* kMenuOpened = "[test] the pop-up menu on role 43";

class PortraitRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  PortraitRoadOnScreen() : WorldScriptsOnScreen(&openTheMenuOnSignal) {
    configureStandIn = [](LoginRoadConfig& config) { config.battleBonus = 2; };
  }
  static inline fs::path go;
  // The scripts note the offer as they hear it first and leave it to the
  // choice; the menu opens once the test asks (the signal file).
  static void openTheMenuOnSignal(const fs::path& templates) {
    go = templates.parent_path() / "pop-menu-open";
    std::ofstream(templates / "script" / "entry.lua", std::ios::app)
        << "\nRegNMsgHandler(735, 'test offer', function(message)\n"
           "  LogInfo('"
        << kOfferHeard
        << "\\r\\n')\n"
           "  return false\n"
           "end)\n"
           "AddTimer('pop menu', 0.1, function()\n"
           "  if not os.remove('"
        << go.string()
        << "') then return false end\n"
           "  showPopMenu("
        << kMenuX << ", " << kMenuY << ", MPID(" << kOtherRole
        << ", 1), 1, 0)\n"
           "  LogInfo('"
        << kMenuOpened
        << "\\r\\n')\n"
           "  return true\n"
           "end)\n";
  }
};

TEST_F(PortraitRoadOnScreen, ThePortraitShowsTheBonusIsChosenAndTheMenuOpensOnTheRole) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  EXPECT_EQ(awaitPicture("portrait_road_portrait", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SamplePortraitMismatch(pixel);
                         }),
            "");

  // The bonus choice: once the offer came (the scripts hear it first and
  // leave it to the choice), the pointer over the second column
  // highlights its character; once the client has drawn frames since, a
  // click there chooses it.
  ASSERT_EQ(awaitLogLines("portrait_road_offer", {kOfferHeard}), "");
  ASSERT_TRUE(pointAt(kSecondColumnX, kSecondColumnY));
  ASSERT_TRUE(awaitKeepAlives(2, "portrait_road_bonus_pointed"));
  ASSERT_TRUE(click(kSecondColumnX, kSecondColumnY));
  const bool chosen = standIn->awaitCount(cvgame::msg::kBattleBonusChoice, 1, kScreenWithinMs);
  if (!chosen) keep("portrait_road_bonus_choice");
  ASSERT_TRUE(chosen);

  // The pop-up menu on the role.
  std::ofstream(go) << "open\n";
  ASSERT_EQ(awaitLogLines("portrait_road_menu_asked", {kMenuOpened}), "");
  int menuBottom = -1;
  ASSERT_EQ(awaitPicture("portrait_road_menu", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           menuBottom = MenuBottomRow(pixel, height);
                           return menuBottom < 0 ? std::string("no pop-up menu\n") : std::string();
                         }),
            "");
  // The eight entries that apply to a player of no guild, student or
  // family ties, the head-icon entry last.
  EXPECT_EQ((menuBottom - kMenuY) / kMenuRow, kPlayerEntries);

  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  std::vector<std::string> choices;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":736,") != std::string::npos) choices.push_back(record);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_NE(choices[0].find("\"fields\":{\"position\":2}"), std::string::npos) << choices[0];
  // Every call of the four dialogs found them.
  for (const char* dialog :
       {"CDlgPortraitUser", "DlgPlayerPopMenu", "CDlgBattleBonuds", "DlgTeamHeadIcon"}) {
    std::smatch absent;
    EXPECT_FALSE(std::regex_search(log, absent,
                                   std::regex(std::string(dialog) + "[^\\n]* is not there yet")))
        << absent.str();
  }
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("portrait_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
