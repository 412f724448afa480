// The battle bonus choice inside the client: the game's rows of the dialog
// ("shown", "update" with the frame in ms, "hide") through the game's
// dialog point, and the offer's handler that the wiring installs.
#include <gtest/gtest.h>

#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/hud/hud_dialog_fixture.h"
#include "client/hud/portraits/battle_bonus.h"
#include "client/shell/battle_bonus_wiring.h"
#include "client/shell/loading_wiring.h"

namespace client::shell {
namespace {

using client::hud::CDlgBattleBonuds;

class BattleBonusWiringTest : public hud_tests::HudDialogTest {
 protected:
  void SetUp() override {
    HudDialogTest::SetUp();
    hud_tests::LayoutControl window{"window", "battleBonuds", {160, 150, 320, 180}, {},
                                    "",       "default"};
    writeLayout("battleBonuds.xml", orvix::test::WriteAttributeLayout({window}));
  }
  void TearDown() override {
    client::hud::linkBattleBonusMessages(false);
    CDlgBattleBonuds::setSources({});
    HudDialogTest::TearDown();
  }
};

TEST_F(BattleBonusWiringTest, TheGamesRowsAnswerTheDialog) {
  EXPECT_EQ(AnswerGameDialog("CDlgBattleBonuds", "shown", 0), 0);
  EXPECT_EQ(AnswerGameDialog("CDlgBattleBonuds", "hide", 0), 0);
  EXPECT_FALSE(CDlgBattleBonuds::hasInstance()) << "neither row makes the dialog";
  WireBattleBonus();
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(735);
  ASSERT_NE(row, nullptr);
  const std::vector<uint8_t> offer{0xDF, 0x02, 2, 0, 0, 0};
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, offer.data(), 6));
  EXPECT_EQ(AnswerGameDialog("CDlgBattleBonuds", "shown", 0), 1);
  // 50 ms frames count down; the whole 30 s closes it.
  AnswerGameDialog("CDlgBattleBonuds", "update", 50);
  EXPECT_EQ(CDlgBattleBonuds::existing()->remainingMs(), 29950u);
  AnswerGameDialog("CDlgBattleBonuds", "update", 30000);
  EXPECT_EQ(AnswerGameDialog("CDlgBattleBonuds", "shown", 0), 0);
  // The interface reset hides an open offer.
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, offer.data(), 6));
  EXPECT_EQ(AnswerGameDialog("CDlgBattleBonuds", "hide", 0), 0);
  EXPECT_FALSE(CDlgBattleBonuds::isShow());
  EXPECT_FALSE(CDlgBattleBonuds::existing()->offerOpen());
  int64_t answer = -1;
  EXPECT_FALSE(BattleBonusDialogCall("CDlgBattleBonuds", "fill", 0, answer));
  EXPECT_FALSE(BattleBonusDialogCall("CDlgMap", "shown", 0, answer));
}

}  // namespace
}  // namespace client::shell
