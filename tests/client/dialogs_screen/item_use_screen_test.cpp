// Using items from the inventory on a real window under Xvfb: an XTest
// right click on the potions sends the use on the user (315) and the
// server's count (319) redraws the stack's count; in enchanting, a click
// on an equipment item sends the enchanting start (403) and shows the wait
// bar, whose end after the server's start (404) sends the stone's use on
// that item. A failed check keeps the drawn frame's picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/hud/common/timed_dialogs.h"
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

TEST_F(ItemUseOnScreen, InEnchantingAClickOnAnEquipmentItemStartsTheWaitWhoseEndUsesTheStone) {
  uint32_t hudNow = 50000;
  client::hud::SetHudClock([&hudNow] { return hudNow; });
  struct ClockBack {
    ~ClockBack() { client::hud::SetHudClock(nullptr); }
  } clockBack;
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
  const int barLeft = kWaitLeft + kBarAt, barTop = kWaitTop + kBarAt;
  EXPECT_GT(count(barLeft, barTop, kBarWidth, kBarHeight, kSelectYellow),
            kBarWidth * kBarHeight / 2)
      << "the empty bar's ground";
  EXPECT_EQ(count(barLeft, barTop, kBarWidth, kBarHeight, kLockMagenta), 0) << "nothing filled";

  // The server's start: three seconds, then the stone's use on the helmet.
  CDlgItem::Instance()->onEnchantStart();
  DlgWait* wait = DlgWait::Instance();
  EXPECT_EQ(wait->mode(), DlgWait::kModeEnchant);
  hudNow += 1500;
  wait->update();
  drawFrame("wait");
  EXPECT_GT(count(barLeft, barTop, kBarWidth / 4, kBarHeight, kLockMagenta),
            kBarWidth / 4 * kBarHeight / 2)
      << "the first half filled";
  EXPECT_GT(count(barLeft + kBarWidth * 3 / 4, barTop, kBarWidth / 4, kBarHeight, kSelectYellow),
            kBarWidth / 4 * kBarHeight / 2)
      << "the second half empty";
  EXPECT_EQ(requests().size(), 1u) << "nothing before the end";
  hudNow += 1500;
  wait->update();
  // The stone's slot, target kind 3 (an inventory item), the user's MPID
  // words and the helmet's slot.
  EXPECT_EQ(requests(), (std::vector<Bytes>{kEnchantStartRequest,
                                            {0x3b, 0x01, 5, 3, 1, 0, 0, 0, 1, 0, 0, 0, 1}}));
}

}  // namespace
}  // namespace inventory_screen
