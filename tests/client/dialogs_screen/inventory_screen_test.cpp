// The inventory on a real window under Xvfb, after the server's messages:
// the list shows every item's icon in its cell of page 0 with the stack's
// count, the equipment's star text and a broken sword's red damage text;
// a lock lays the lock picture over its cell and an unlock takes it away;
// the money shows on its label; a move request waits for the server, whose
// answer moves the icon. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include "inventory_screen_fixture.h"

namespace inventory_screen {
namespace {

TEST_F(InventoryOnScreen, TheListShowsEachItemWithItsCountStarAndDamage) {
  ASSERT_EQ(sendList(), 0);
  drawScreen();
  const struct {
    int cell;
    Rgba colour;
    const char* what;
  } icons[] = {{0, kRed, "the potions' red icon"},
               {1, kBlue, "the helmet's blue icon"},
               {2, kWhite, "the broken sword's white icon"},
               {3, kGreen, "the ring's green icon"},
               {4, kCellGrey, "cell 4, empty"},
               {29, kCellGrey, "the page's last cell, empty"}};
  for (const auto& icon : icons) expectIcon(icon.cell, icon.colour, icon.what);

  // The stack's count "5" in the count corner (bottom right), white; the
  // ring shows no number.
  EXPECT_GT(bottomRightInk(0, kRed), 4) << "the count 5";
  EXPECT_GT(count(cellX(0) + kCell / 2, cellY(0) + kCell - 10, kCell / 2 - 2, 10, kWhite, 40), 2)
      << "the count in white, not in the damage colour";
  EXPECT_EQ(bottomRightInk(3, kGreen), 0) << "the ring has no count";

  // The star text of both equipment items, right-aligned at the top; none
  // on the potions.
  EXPECT_GT(topRightInk(1, kBlue), 4) << "the helmet's star text";
  EXPECT_EQ(topLeftInk(1, kBlue), 0) << "the star text is right-aligned";
  EXPECT_GT(topRightInk(2, kWhite), 4) << "the sword's star text";
  EXPECT_EQ(topRightInk(0, kRed), 0) << "no star text on the potions";

  // The broken sword's damage text in red at the bottom right; the whole
  // helmet shows nothing there.
  EXPECT_GT(bottomRightRed(2), 4) << "the red damage text";
  EXPECT_EQ(bottomRightInk(1, kBlue), 0) << "no damage text on a whole helmet";
}

TEST_F(InventoryOnScreen, TheLockMessageLaysTheLockOverItsCellAndTheUnlockTakesItAway) {
  ASSERT_EQ(sendList(), 0);
  drawScreen();
  const int inside = kCell * kCell / 2;
  EXPECT_EQ(count(cellX(3), cellY(3), kCell, kCell, kLockMagenta), 0) << "the ring unlocked";
  expectIcon(3, kGreen, "the ring before the lock");

  ASSERT_EQ(send(&CDlgItem::OnA2CItemLock, Encoded(cvgame::msg::ItemLock{.slot = 3, .locked = 1})),
            0);
  drawScreen();
  EXPECT_GT(count(cellX(3), cellY(3), kCell, kCell, kLockMagenta), inside) << "the lock";
  EXPECT_EQ(count(cellX(3), cellY(3), kCell, kCell, kGreen), 0) << "the lock covers the icon";
  EXPECT_EQ(count(cellX(1), cellY(1), kCell, kCell, kLockMagenta), 0) << "the helmet unlocked";
  expectIcon(1, kBlue, "the unlocked helmet");

  ASSERT_EQ(send(&CDlgItem::OnA2CItemLock, Encoded(cvgame::msg::ItemLock{.slot = 3, .locked = 0})),
            0);
  drawScreen();
  EXPECT_EQ(count(cellX(3), cellY(3), kCell, kCell, kLockMagenta), 0) << "the lock gone";
  expectIcon(3, kGreen, "the ring after the unlock");
}

TEST_F(InventoryOnScreen, TheMoneyMessageWritesTheMoneyLabel) {
  drawScreen();
  EXPECT_EQ(moneyInk(), 0) << "no money shown before the message";
  ASSERT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(cvgame::msg::ItemGold{.money = 12345})), 0);
  EXPECT_EQ(game_->userRecord()->dwGold, 12345);
  drawScreen();
  EXPECT_GT(moneyInk(), 20) << "the amount on the money label";
}

TEST_F(InventoryOnScreen, AMoveRequestWaitsForTheServerWhoseAnswerMovesTheIcon) {
  ASSERT_EQ(sendList(), 0);
  CDlgItem& items = *CDlgItem::Instance();
  items.requestMoveItem(0, 4, 0);
  ASSERT_EQ(connection_.requests.size(), 1u);
  EXPECT_EQ(connection_.requests[0].bytes, (Bytes{0x38, 0x01, 0, 4, 0, 0}));
  EXPECT_EQ(uint32_t{items.records()[0].nID}, kPotion) << "the records wait for the server";
  EXPECT_EQ(uint32_t{items.records()[4].nID}, 0u);
  drawScreen();
  // The waiting item is taken off its cell; nothing shows in the target.
  expectIcon(0, kCellGrey, "cell 0 while the move waits");
  expectIcon(4, kCellGrey, "cell 4 while the move waits");

  ASSERT_EQ(items.OnA2CItemMove(Bytes{0x39, 0x01, 0, 4, 0, 0}.data(), 6), 0);
  EXPECT_EQ(uint32_t{items.records()[4].nID}, kPotion);
  EXPECT_EQ(int{items.records()[4].wCountOrEndure}, 5);
  EXPECT_EQ(uint32_t{items.records()[0].nID}, 0u);
  drawScreen();
  expectIcon(4, kRed, "the potions in cell 4");
  EXPECT_GT(bottomRightInk(4, kRed), 4) << "the count 5 moved with them";
  expectIcon(0, kCellGrey, "cell 0 after the move");
  EXPECT_EQ(count(cellX(0), cellY(0), kCell, kCell, kRed), 0) << "nothing red left in cell 0";
  EXPECT_EQ(connection_.requests.size(), 1u) << "the answer sends nothing";
}

}  // namespace
}  // namespace inventory_screen
