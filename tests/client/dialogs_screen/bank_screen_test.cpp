// The bank and the item container on a real window under Xvfb: the game's
// bank list (308) opens the bank beside the inventory with the stack's
// count and the sword in their cells; an XTest drag of the stack onto
// inventory cell 3 asks to withdraw it (347 {0, 3}) and the server's
// answer (350) moves its icon there; a container opened while the
// inventory stands away from the screen's edge sits beside it and shows
// the count it keeps. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include "bank_screen_fixture.h"

namespace inventory_screen {
namespace {

namespace msg = cvgame::msg;

// The top left quarter of a cell, clear of its labels.
constexpr int kClearX = 5, kClearY = 7;

TEST_F(BankOnScreen, TheBankListShowsTheStacksCountAndTheSword) {
  ASSERT_EQ(handle(msg::kItemBank, bankList({banked(kFish, 0, 30), banked(kSword, 5, 100)})), 0);
  ASSERT_TRUE(CDlgBank::isShow());
  ASSERT_TRUE(CDlgItem::isShow()) << "the inventory opens with the bank";
  drawBank();
  expectPixel(bankCellX(0) + kClearX, bankCellY(0) + kClearY, kPurple, "the fish in bank cell 0");
  EXPECT_GT(bankCountInk(0, kPurple), 3) << "the stack's count 30";
  expectPixel(bankCellX(5) + kClearX, bankCellY(5) + kClearY, kWhite, "the sword in bank cell 5");
  EXPECT_EQ(bankCountInk(5, kWhite), 0) << "the sword shows no count";
  expectPixel(bankCellX(1) + kClearX, bankCellY(1) + kClearY, kCellGrey, "bank cell 1, empty");
}

TEST_F(BankOnScreen, DraggingTheStackOntoInventoryCell3WithdrawsItThereOnTheAnswer) {
  ASSERT_EQ(handle(msg::kItemBank, bankList({banked(kFish, 0, 30), banked(kSword, 5, 100)})), 0);
  drawBank();
  connection_.requests.clear();
  ASSERT_NO_FATAL_FAILURE(
      dragFromTo(bankMiddleX(0), bankMiddleY(0), cellMiddleX(3), cellMiddleY(3)));
  EXPECT_EQ(
      requests(),
      std::vector<Bytes>{Encoded(msg::ItemWithdrawRequest{.bankSlot = 0, .inventorySlot = 3})})
      << "347 {0, 3}";
  EXPECT_EQ(CDlgBank::existing()->lockBytes()[0], 1) << "the stack waits for the answer";
  drawBank();
  expectPixel(cellX(3) + kClearX, cellY(3) + kClearY, kCellGrey, "inventory cell 3 before");

  ASSERT_EQ(
      handle(msg::kItemWithdraw, Encoded(msg::ItemWithdraw{.bankSlot = 0, .inventorySlot = 3})), 0);
  clearSelections();
  drawBank();
  expectPixel(cellX(3) + kClearX, cellY(3) + kClearY, kPurple, "the fish in inventory cell 3");
  EXPECT_GT(bottomRightInk(3, kPurple), 3) << "its count 30";
  expectPixel(bankCellX(0) + kClearX, bankCellY(0) + kClearY, kCellGrey, "bank cell 0 emptied");
  expectPixel(bankCellX(5) + kClearX, bankCellY(5) + kClearY, kWhite, "the sword stays");
}

TEST_F(BankOnScreen, TheContainerBesideTheInventoryShowsItsHeldCount) {
  zephrin::Item basket = banked(kBasket, 2, 1);
  basket.use[2] = static_cast<uint8_t>(kFish);
  basket.use[3] = static_cast<uint8_t>(kFish >> 8);
  basket.use[4] = 12;  // the count kept
  ASSERT_EQ(send(&CDlgItem::OnA2CInventory,
                 Encoded(msg::ItemInventory{msg::InventoryList::of({basket})})),
            0);
  CDlgItem* items = CDlgItem::Instance();
  items->SetPosition(kShiftedInventoryLeft, 0);
  client::dialogs::Neighbours().setContainerItem(2);
  CDlgItemContainer* container = CDlgItemContainer::existing();
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(CDlgItemContainer::isShow());
  EXPECT_EQ(container->getWindow()->getX(), kShiftedInventoryLeft - kContainerSize)
      << "left of the inventory";
  EXPECT_EQ(container->getWindow()->getY(), 0) << "at the inventory's top";
  drawFrame("item");
  drawFrame("fish");
  const int cellLeft = kShiftedInventoryLeft - kContainerSize + kContainerCellAt;
  const int cellTop = kContainerCellAt;
  expectPixel(cellLeft + kClearX, cellTop + kClearY, kPurple, "the fish the basket keeps");
  EXPECT_GT(ink(cellLeft + kCell / 2, cellTop + kCell - 10, kCell / 2 - 2, 10, kPurple), 3)
      << "the count 12 it keeps";
  expectPixel(kShiftedInventoryLeft + cellX(2) + kClearX, cellY(2) + kClearY, kOrange,
              "the basket in inventory cell 2");
}

}  // namespace
}  // namespace inventory_screen
