// Using items from the inventory on a real window under Xvfb: an XTest
// right click on the potions sends the use on the user (315) and the
// server's count (319) redraws the stack's count; in enchanting, a click
// on an equipment item sends the enchanting start (403) and shows the wait
// bar, whose end after the server's start (404) sends the stone's use on
// that item; the bar draws its ground and fills with its time. A failed
// check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

std::string joined(const std::vector<std::string>& texts) {
  std::string all;
  for (const std::string& text : texts) all += text + "; ";
  return all;
}

TEST_F(ItemUseOnScreen, ARightClickOnThePotionsUsesOneAndTheServersCountRedrawsTheirCount) {
  ASSERT_EQ(sendList(), 0);
  drawAll();
  const std::vector<Rgba> before = countCorner(0);
  ASSERT_GT(bottomRightInk(0, kRed), 4) << "the count 5 before the use";

  ASSERT_NO_FATAL_FAILURE(clickWith(3, cellMiddleX(0), cellMiddleY(0)));
  clearSelections();
  EXPECT_EQ(requests(), std::vector<Bytes>{UseRequest(0)});
  EXPECT_TRUE(hints_.empty()) << joined(hints_);
  EXPECT_EQ(int{CDlgItem::Instance()->records()[0].wCountOrEndure}, 5)
      << "the stack waits for the server";
  EXPECT_EQ(game_->getMouseOperation(), 0);

  ASSERT_EQ(send(&CDlgItem::OnA2CItemCount,
                 Encoded(cvgame::msg::ItemCount{.reason = 1, .slot = 0, .count = 4})),
            0);
  EXPECT_EQ(int{CDlgItem::Instance()->records()[0].wCountOrEndure}, 4);
  drawAll();
  const std::vector<Rgba> after = countCorner(0);
  int changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += near(after[i], before[i], 24) ? 0 : 1;
  EXPECT_GE(changed, 3) << "the count corner redrawn with 4";
  EXPECT_GT(bottomRightInk(0, kRed), 4) << "a count still shows";
  expectIcon(0, kRed, "the potions stay in their cell");
  EXPECT_EQ(requests().size(), 1u) << "the answer sends nothing";
}

TEST_F(ItemUseOnScreen, TheWaitBarDrawsItsGroundAndFillsWithItsTime) {
  DlgWait* wait = DlgWait::Instance();
  int completions = 0;
  wait->Show(true, false);
  wait->setMode(DlgWait::kModeEnchant);
  wait->start(3000);
  wait->setCompletion([&completions] { ++completions; });
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 4, kSelectYellow), barArea(4) / 2) << "the empty bar's ground";
  EXPECT_EQ(barPixels(0, 4, kLockMagenta), 0) << "nothing filled";
  hudNowMs_ += 1500;
  wait->update();
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 1, kLockMagenta), barArea(1) / 2) << "the first half filled";
  EXPECT_GT(barPixels(3, 1, kSelectYellow), barArea(1) / 2) << "the second half empty";
  EXPECT_EQ(completions, 0);
  hudNowMs_ += 1500;
  wait->update();
  EXPECT_EQ(completions, 1);
}

TEST_F(ItemUseOnScreen, InEnchantingAClickOnAnEquipmentItemStartsTheWaitWhoseEndUsesTheStone) {
  ASSERT_EQ(
      send(&CDlgItem::OnA2CInventory,
           Encoded(cvgame::msg::ItemInventory{cvgame::msg::InventoryList::of(
               {record(kPotion, 0, 5), record(kHelmet, 1, 100), record(kEnchantStone, 5, 3)})})),
      0);
  CDlgItem::Instance()->setUseSlot(5);
  game_->SetMouseOperation(13, false);
  ASSERT_NO_FATAL_FAILURE(clickWith(1, cellMiddleX(1), cellMiddleY(1)));
  EXPECT_EQ(requests(), std::vector<Bytes>{kEnchantStartRequest});
  EXPECT_TRUE(hints_.empty()) << joined(hints_);
  EXPECT_EQ(game_->getMouseOperation(), 0) << "the enchanting mode ends with the start";
  EXPECT_EQ(user_->_eState, 5) << "the user casts";
  ASSERT_TRUE(DlgWait::isShow()) << "the wait bar";
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 4, kSelectYellow), barArea(4) / 2) << "the empty bar's ground";

  // The server's start: three seconds, then the stone's use on the helmet.
  CDlgItem::Instance()->onEnchantStart();
  DlgWait* wait = DlgWait::Instance();
  EXPECT_EQ(wait->mode(), DlgWait::kModeEnchant);
  hudNowMs_ += 1500;
  wait->update();
  drawFrame("wait");
  EXPECT_GT(barPixels(0, 1, kLockMagenta), barArea(1) / 2) << "the first half filled";
  EXPECT_EQ(requests().size(), 1u) << "nothing before the end";
  hudNowMs_ += 1500;
  wait->update();
  // The stone's slot, target kind 3 (an inventory item), the user's MPID
  // words and the helmet's slot.
  EXPECT_EQ(requests(), (std::vector<Bytes>{kEnchantStartRequest,
                                            {0x3b, 0x01, 5, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1}}));
}

}  // namespace
}  // namespace inventory_screen
