// The glass-ball trade window: shown and hidden with the inventory, the
// NPC contact ended on hiding unless the game switches services, its
// clicks, the router's hand-over that leaves the item where it is, and
// its rows of the game's dialog points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamble_fixture.h"

namespace client::dialogs::test {
namespace {

// Shows, hides and clicks the glass-ball window and reads the effect on the inventory's
// visibility, the user's NPC contact and the recorded requests. Besides direct calls, the window
// is reached in two indirect ways: through Neighbours(), filled by FillGambleNeighbours, which
// finds a widget's code and position and hands over an item, and through GambleDialogCall, which
// picks a dialog function by its class and method names. The window is a single shared instance,
// so tests that depend on its absence or its layout must act before the first Instance() call.
constexpr cvgame::world::bxMPID kTrader{0, 0x80000007u};

TEST_F(GambleTest, HidingTheGlassBallWindowEndsTheContactUnlessTheGameSwitches) {
  struct Case {
    const char* name;
    bool switching;
    bool contactEnds;
  } cases[] = {{"hidden", false, true}, {"switching services", true, false}};
  inventory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The contact is set for each row because the first row clears it. An ended contact equals a
    // default bxMPID, which kTrader does not.
    user_->_mpidContactNPC = kTrader;
    // Has to be set before hide(), which decides there whether the contact ends.
    game_->setNpcSwitching(c.switching);
    DlgTradeGlassball& window = *DlgTradeGlassball::Instance();
    window.Show(true, false);
    EXPECT_TRUE(CDlgItem::isShow()) << "showing shows the inventory";
    EXPECT_TRUE(DlgTradeGlassball::isShow());
    DlgTradeGlassball::hide();
    EXPECT_FALSE(DlgTradeGlassball::isShow());
    EXPECT_FALSE(CDlgItem::isShow()) << "hiding hides the inventory in both cases";
    EXPECT_EQ(user_->_mpidContactNPC == cvgame::world::bxMPID{}, c.contactEnds);
  }
  // The last row leaves switching on, so it is turned off again here.
  game_->setNpcSwitching(false);
}

TEST_F(GambleTest, TheGlassBallWindowTakesItsCellsRightClickAndClosesByItsButton) {
  DlgTradeGlassball& window = *DlgTradeGlassball::Instance();
  window.Show(true, false);
  ASSERT_NE(window.goodsCell(), nullptr);
  // Only the pairing of right click and goods cell is taken: the same event on the window itself,
  // or a plain click on the cell, answers 0. Taking it does not close the window.
  orvix::engine::GUIEvent right = cellEvent(orvix::engine::kEventRightClick, window.goodsCell(), 0);
  EXPECT_EQ(window.ProcessMsg(&right), 2);
  EXPECT_TRUE(DlgTradeGlassball::isShow());
  orvix::engine::GUIEvent elsewhere =
      cellEvent(orvix::engine::kEventRightClick, window.getWindow(), 0);
  EXPECT_EQ(window.ProcessMsg(&elsewhere), 0);
  orvix::engine::GUIEvent cellClick = cellEvent(orvix::engine::kEventClick, window.goodsCell(), 0);
  EXPECT_EQ(window.ProcessMsg(&cellClick), 0);
  ASSERT_NE(window.getWindow(), nullptr);
  orvix::engine::Widget* closeButton = window.getWindow()->getCloseButton().get();
  ASSERT_NE(closeButton, nullptr);
  orvix::engine::GUIEvent close = cellEvent(orvix::engine::kEventClick, closeButton, -1);
  EXPECT_EQ(window.ProcessMsg(&close), 2);
  EXPECT_FALSE(DlgTradeGlassball::isShow());
}

TEST_F(GambleTest, AnItemHandedToTheGlassBallWindowStaysInTheInventory) {
  FillGambleNeighbours(true);
  CDlgItem& items = inventory();
  *items.GetInvItem(4) = record(kPotion, 4, 6);
  DlgTradeGlassball& window = *DlgTradeGlassball::Instance();
  // Start values that differ from the expected 8 and 0, so the checks prove that both outputs were
  // written.
  uint8_t code = 0;
  int32_t position = -1;
  EXPECT_TRUE(Neighbours().locateItemWidget(window.goodsCell(), 0, code, position));
  EXPECT_EQ(code, 8);
  EXPECT_EQ(position, 0);
  Neighbours().glassBallTake(4, 0, -1);
  // The unary plus gives EXPECT_EQ a plain copy, so its reference parameters do not bind to the
  // record's field itself.
  EXPECT_EQ(+items.GetInvItem(4)->nID, kPotion);
  EXPECT_EQ(+items.GetInvItem(4)->wCountOrEndure, 6);
  // Being handed over must leave no trace: the slot is not locked, the cell holds nothing and no
  // request goes out.
  EXPECT_FALSE(items.isInvItemLocked(4));
  EXPECT_TRUE(window.goodsCell()->items().empty());
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(logLines("glassBall"), 0) << "the part is answered";
}

TEST_F(GambleTest, TheGlassBallRowsAnswerWithoutMakingTheWindow) {
  int64_t answer = -1;
  // Comes before any Instance() call: the "created" answer of 0 that follows shows that hiding did
  // not make the window just to hide it.
  EXPECT_TRUE(GambleDialogCall("DlgTradeGlassball", "hide", 0, answer));
  EXPECT_TRUE(GambleDialogCall("DlgTradeGlassball", "created", 0, answer));
  EXPECT_EQ(answer, 0);
  DlgTradeGlassball::Instance()->Show(true, false);
  EXPECT_TRUE(GambleDialogCall("DlgTradeGlassball", "shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(GambleDialogCall("DlgTradeGlassball", "close", 0, answer));
  EXPECT_FALSE(DlgTradeGlassball::isShow());
  // A name without a row returns false; "shown" has one, "Show" does not.
  EXPECT_FALSE(GambleDialogCall("DlgTradeGlassball", "Show", 0, answer));
}

TEST_F(GambleTest, BothLayoutsBindWithoutEachOfTheirControls) {
  struct Case {
    const char* file;
    std::string layout;
  } cases[] = {
      {"gamable.xml", orvix::test::WriteAttributeLayout({LayoutControl{
                          "window", "gamable", {300, 100, 200, 120}, {}, "", "default"}})},
      {"tradeglassball.xml",
       orvix::test::WriteAttributeLayout(
           {LayoutControl{"window", "tradeglassball", {300, 240, 120, 80}, {}, "", "default"}})},
  };
  // Both layouts hold a bare window and must be written before shop() and Instance() make the
  // dialogs from them.
  for (const Case& c : cases) writeLayout(c.file, c.layout);
  DlgGamable& dialog = shop();
  EXPECT_EQ(dialog.goodsCell(), nullptr);
  EXPECT_EQ(dialog.goods().size(), 2u) << "the goods are read all the same";
  // The event's control is null and so is goodsCell(), so a bare pointer comparison would match.
  // The answer 0 shows that a missing cell is not taken as clicked.
  orvix::engine::GUIEvent right = cellEvent(orvix::engine::kEventRightClick, nullptr, 0);
  EXPECT_EQ(dialog.ProcessMsg(&right), 0);
  orvix::engine::SuPrompt content;
  EXPECT_TRUE(dialog.buildPrompt(0, content));
  DlgTradeGlassball& window = *DlgTradeGlassball::Instance();
  EXPECT_EQ(window.goodsCell(), nullptr);
  window.Show(true, false);
  window.Show(false, false);
  uint8_t code = 0;
  int32_t position = -1;
  FillGambleNeighbours(true);
  // The same trap in the lookup: a null widget must not be found as the missing cell.
  EXPECT_FALSE(Neighbours().locateItemWidget(nullptr, 0, code, position));
}

}  // namespace
}  // namespace client::dialogs::test
