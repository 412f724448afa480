// The user portrait, the battle bonus choice and the player pop-up menu
// through the real cv_clients on the sample world. Once the world is
// entered the portrait shows the world entry's HP (60 of 100) in the
// more-half style's bar, the role's name and its level 3. The stand-in's
// battle bonus offer (735, the bonus at position 2) opens the choice in
// the window's middle with its count-down; the pointer over its second column and a click
// there make the client send the choice 736 with position 2. A test
// build's addition to the sample's scripts then opens the pop-up menu on
// the other role in view (role 43): its entries for a player stack from
// its top, the head-icon entry last; a click there opens the head icons
// beside the menu, and a click on icon 1 gives the role that icon (slot
// 1's, 102 in the sample's table) locally, as the user is in no team (no
// request 1260 goes out); the scripts note the role's head icon as it
// changes. Every call of the four dialogs finds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "client/game/messages/battle_bonus_messages.h"
#include "client/game/messages/team_head_icon_messages.h"
#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The battle bonus choice (gui/battleBonuds.xml, 320 x 180 at 160, 150):
// four columns of 80, the second from 240.
constexpr int kBonusLeft = 160, kBonusTop = 150, kBonusColumn = 80;
constexpr int kSecondColumnX = kBonusLeft + kBonusColumn + kBonusColumn / 2;
constexpr int kSecondColumnY = kBonusTop + 90;
// Its count-down bar (304 x 8 at 8, 168 in it), gold while time is left.
constexpr int kCountDownX = kBonusLeft + 8 + 20, kCountDownY = kBonusTop + 168 + 4;

// The pop-up menu (gui/PlayerPopMenu.xml, 92 wide) opens with its top left
// corner where the script asks, right of the bonus choice's place; its
// entries that apply
// to a player, rows of 22 from 4 down, each a button from 6 to 86 across;
// the head-icon entry comes last. The head icons (gui/team_head_icon.xml,
// 156 x 104) open beside that entry: 80 right of the menu's left would
// leave the window, so they stand their width left of the menu, 100 above
// the entry's row; icon 1's box is 32 x 32 at 42, 6 in them.
constexpr int kMenuX = 500, kMenuY = 250, kMenuRow = 22, kPlayerEntries = 8;
constexpr int kMenuButtonColumn = kMenuX + 9;
constexpr int kIconsX = kMenuX - 156, kIconsY = kMenuY + 4 + kMenuRow * (kPlayerEntries - 1) - 100;
constexpr int kIconOneX = kIconsX + 42 + 16, kIconOneY = kIconsY + 6 + 26;

// The bottom row of the menu's last button: the lowest row of the button
// body in the column left of the captions, above the tool bar's top (gui/
// maintoolbar.xml, 47 above the window's bottom), -1 while the menu does
// not show.
int MenuBottomRow(const PixelAt& pixel, int height) {
  int bottom = -1;
  for (int y = kMenuY; y < height - 47; ++y)
    if (NearColour(pixel(kMenuButtonColumn, y), orvix::test::kSampleButtonBody)) bottom = y;
  return bottom;
}

constexpr uint32_t kOtherRole = 43;
constexpr const char* kOfferHeard = "[test] the battle bonus offer";
constexpr const char* kMenuOpened = "[test] the pop-up menu on role 43";
constexpr const char* kIconGiven = "[test] role 43's head icon: 102";

class PortraitRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  PortraitRoadOnScreen() : WorldScriptsOnScreen(&openTheMenuOnSignal) {
    configureStandIn = [](LoginRoadConfig& config) { config.battleBonus = 2; };
  }
  static inline fs::path go;
  // The scripts note the offer as they hear it first and leave it to the
  // choice; the menu opens once the test asks (the signal file); the
  // role's head icon is noted whenever it differs from the last noted.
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
           "end)\n"
           "local noted = nil\n"
           "AddTimer('head icon', 0.1, function()\n"
           "  local actor = LookupPlayer(MPID("
        << kOtherRole
        << ", 1))\n"
           "  local role = actor ~= nil and actor._pUnit or nil\n"
           "  if role == nil or role._nTeamHeadIcon == noted then return false end\n"
           "  noted = role._nTeamHeadIcon\n"
           "  LogInfo(string.format('[test] role 43\\'s head icon: %d\\r\\n', noted))\n"
           "  return false\n"
           "end)\n";
  }
};

TEST_F(PortraitRoadOnScreen, ThePortraitShowsTheBonusIsChosenAndTheMenuGivesTheRoleAHeadIcon) {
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
  EXPECT_EQ(
      awaitPicture("portrait_road_bonus_shown", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) {
                     return orvix::test::SampleGold(pixel(kCountDownX, kCountDownY))
                                ? std::string()
                                : std::string("the bonus choice's count-down does not show\n");
                   }),
      "");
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
  // Its head-icon entry opens the head icons; icon 1 goes to the role,
  // locally, as the user is in no team.
  ASSERT_TRUE(click(kMenuButtonColumn, menuBottom - 10));
  ASSERT_TRUE(awaitKeepAlives(2, "portrait_road_icons"));
  ASSERT_TRUE(click(kIconOneX, kIconOneY));
  EXPECT_EQ(awaitLogLines("portrait_road_icon", {kIconGiven}), "");

  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  std::vector<std::string> choices;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":736,") != std::string::npos) choices.push_back(record);
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_NE(choices[0].find("\"fields\":{\"position\":2}"), std::string::npos) << choices[0];
  EXPECT_EQ(standIn->countOf(cvgame::msg::kSetTeamHeadIconRequest), 0u);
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
