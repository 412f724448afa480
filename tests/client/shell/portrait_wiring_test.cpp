// The user portrait inside the client: the game's dialog point rows of
// "CDlgPortraitUser" answered, the world entry's fill from the user
// record, the local player's portrait rows, the blood display of the game
// options, and the 3D portrait of a character without a look record.
#include "client/shell/portrait_wiring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/dialogs/character/equip_dialog.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/hud/portrait_user_layout.h"
#include "client/hud/portraits/portrait_user.h"
#include "client/hud/portraits/portrait_user_world.h"
#include "client/shell/loading_wiring.h"
#include "client/shell/portrait_3d.h"
#include "client/shell/settings_wiring.h"
#include "client/shell/user_record_wiring.h"
#include "zephrin/game_records.h"

namespace client::shell {
namespace {

using client::hud::CDlgPortraitUser;

// Each test starts with a fresh layout file and freshly wired portrait, sends rows through the
// shell, and then reads the dialog singleton back to see what reached its widgets.
class PortraitWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    // The layout has to be on disk before a row makes the dialog, which is built from it.
    writeLayout("portraituser.xml", hud_tests::PortraitUserLayout());
    WirePortraits();
  }
  void TearDown() override {
    // The dialogs and the world entry are process-wide, so they are dropped while the fixture
    // still stands; otherwise the next test would find this one's portrait through existing().
    CDlgPortraitUser::destroy();
    client::dialogs::CDlgEquip::destroy();
    client::hud::SetPortraitUserWorld(nullptr);
    HudDialogTest::TearDown();
  }
  // Joins value, maximum and caption so one comparison checks all three: 60 of 100 with its text
  // reads 60 of 100 "60/100".
  static std::string bar(const orvix::engine::GUI_progressbar* shown) {
    return std::to_string(shown->getValue()) + " of " + std::to_string(shown->getMax()) + " \"" +
           shown->getCaption() + "\"";
  }
  // Counts the log lines that hold both the dialog's name and the "not there yet" text; zero means
  // no portrait row was reported that way.
  int notThereLines() const {
    int lines = 0;
    for (const std::string& line : log.messages())
      if (line.find("CDlgPortraitUser") != std::string::npos &&
          line.find("not there yet") != std::string::npos)
        ++lines;
    return lines;
  }
};

TEST_F(PortraitWiringTest, TheGamesRowsAreAnswered) {
  // "hide" comes last on purpose: the dialog then exists but is not shown, which the next two
  // checks rely on.
  for (const char* operation : {"show", "update", "reset", "hide"})
    EXPECT_EQ(AnswerGameDialog("CDlgPortraitUser", operation, 0), 0) << operation;
  ASSERT_NE(CDlgPortraitUser::existing(), nullptr);
  EXPECT_FALSE(CDlgPortraitUser::isShow());
  AnswerGameDialog("CDlgPortraitUser", "show", 1);
  EXPECT_TRUE(CDlgPortraitUser::isShow());
  int64_t answer = 7;
  // False means the call was not taken: first for an unknown operation of the right dialog, then
  // for a known operation of another dialog name.
  EXPECT_FALSE(PortraitDialogCall("CDlgPortraitUser", "open", 0, answer));
  EXPECT_FALSE(PortraitDialogCall("CDlgUserPortrait", "show", 0, answer));
  EXPECT_EQ(notThereLines(), 0);
}

TEST_F(PortraitWiringTest, TheWorldEntryFillsLevelAndNameFromTheUserRecord) {
  zephrin::PlayerData* record = ClientUserRecord();
  ASSERT_NE(record, nullptr);
  record->Level = 3;
  std::strncpy(record->name, "Sample", sizeof record->name);
  AnswerGameDialog("CDlgPortraitUser", "fill", 0);
  CDlgPortraitUser* portrait = CDlgPortraitUser::existing();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(portrait->levelLabel()->getCaption(), "3");
  EXPECT_EQ(portrait->nameLabel()->getCaption(), "Sample");
}

TEST_F(PortraitWiringTest, TheLocalPlayersRowsReachThePortrait) {
  ClientUserDialogs rows;
  // The first argument picks the bar: false is HP, true is MP.
  rows.setPortraitBar(false, 60, 100);
  // MP is shown and EP hidden, so the later EP values 4 and 5 must not reach the bar, which stays
  // at 100 of 100.
  rows.showPortraitBars(true, false);
  rows.setPortraitBar(true, 30, 50);
  rows.setPortraitRageBar(2, 8);
  rows.setPortraitEPBar(4, 5);  // EP hidden for this class
  rows.setPortraitLevel(3);
  rows.setPortraitName("Sample");
  rows.refreshPortrait();
  CDlgPortraitUser* portrait = CDlgPortraitUser::existing();
  ASSERT_NE(portrait, nullptr);
  EXPECT_EQ(bar(portrait->hpBar()), "60 of 100 \"60/100\"");
  EXPECT_TRUE(portrait->mpShown());
  EXPECT_FALSE(portrait->epShown());
  EXPECT_EQ(bar(portrait->mpBar()), "30 of 50 \"30/50\"");
  EXPECT_EQ(bar(portrait->rageBar()), "2 of 8 \"2/8\"");
  EXPECT_EQ(bar(portrait->epBar()), "100 of 100 \"100/100\"");
  EXPECT_EQ(portrait->levelLabel()->getCaption(), "3");
  EXPECT_EQ(portrait->nameLabel()->getCaption(), "Sample");
  EXPECT_EQ(notThereLines(), 0);
}

TEST_F(PortraitWiringTest, TheGameOptionsSwitchTheBloodDisplay) {
  EngineGameOptionSinks sinks;
  sinks.setPortraitBloodShown(false);
  CDlgPortraitUser* portrait = CDlgPortraitUser::existing();
  ASSERT_NE(portrait, nullptr);
  EXPECT_FALSE(portrait->bloodDisplay);
  // HP is set after the switch so that the caption is written under the new setting; with the
  // display on it would read "10/100".
  portrait->setHP(10, 100);
  EXPECT_EQ(portrait->hpBar()->getCaption(), "");
  sinks.setPortraitBloodShown(true);
  EXPECT_TRUE(portrait->bloodDisplay);
}

TEST_F(PortraitWiringTest, ThePortraitOfNoCharacterShowsNothing) {
  CPortrait3d portrait;
  portrait.Reset(nullptr, true, false);
  // UINT32_MAX stands for no look, so look id 0 is not mistaken for it.
  EXPECT_EQ(portrait.lookId(), UINT32_MAX);
  EXPECT_EQ(portrait.shownNode(), nullptr);
}

}  // namespace
}  // namespace client::shell
