// XTest input on the inventory and the equipment dialog under Xvfb, as
// the dialogs receive it: a right click on an item's cell arrives as the
// right press and the right click of that slot at the inventory; a drag
// from the inventory onto the weapon cell as the drag's start and release
// at the inventory and the drop on the weapon cell, naming the inventory's
// grid and the slot, at the equipment dialog; a right click on an item in
// the weapon cell as its right click at the equipment dialog. The drawn
// frame shows both dialogs where the input aims.
#include <gtest/gtest.h>

#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

using orvix::engine::kEventDragReleased;
using orvix::engine::kEventDragStart;
using orvix::engine::kEventDrop;
using orvix::engine::kEventRightClick;
using orvix::engine::kEventRightDown;

TEST_F(ItemUseOnScreen, BothDialogsAreDrawnWhereTheInputAims) {
  ASSERT_EQ(sendList(), 0);
  drawAll();
  expectIcon(0, kRed, "the potions");
  expectPixel(equipMiddleX(kWeaponPosition), equipMiddleY(kWeaponPosition), kCellGrey,
              "the empty weapon cell");
  expectPixel(equipCellX(0) - 2, equipCellY(0) + 4, kWindowNavy, "the equipment window");
  expectPixel(equipMiddleX(13), equipMiddleY(13), kCellGrey, "the last equipment cell");
}

TEST_F(ItemUseOnScreen, ARightClickOnAnItemArrivesAsItsSlotsRightClickAtTheInventory) {
  ASSERT_EQ(sendList(), 0);
  ASSERT_NO_FATAL_FAILURE(clickWith(3, cellMiddleX(0), cellMiddleY(0)));
  // The potions' cell 0.
  expectOnly(kEventRightDown, "item.cell.item", 0, CDlgItem::Instance());
  expectOnly(kEventRightClick, "item.cell.item", 0, CDlgItem::Instance());
  EXPECT_TRUE(seen(orvix::engine::kEventDoubleClick).empty());
}

TEST_F(ItemUseOnScreen, ADragOntoTheWeaponCellArrivesAsADropOfTheInventorysSlot) {
  ASSERT_EQ(sendList(), 0);
  ASSERT_NO_FATAL_FAILURE(dragFromTo(cellMiddleX(2), cellMiddleY(2), equipMiddleX(kWeaponPosition),
                                     equipMiddleY(kWeaponPosition)));
  // The sword's slot 2 at the inventory.
  expectOnly(kEventDragStart, "item.cell.item", 2, CDlgItem::Instance());
  expectOnly(kEventDragReleased, "item.cell.item", 2, CDlgItem::Instance());
  const std::vector<SeenEvent> drops = seen(kEventDrop);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].widget, "equip.cell.weapon");
  EXPECT_EQ(drops[0].source, "item.cell.item") << "the inventory's grid, as the drag source";
  EXPECT_EQ(drops[0].data2 & 0xFFFFu, 2u) << "the source slot";
  EXPECT_EQ(drops[0].data2 >> 16, 0u) << "the weapon cell's only slot";
  EXPECT_EQ(drops[0].dialog, CDlgEquip::Instance());
}

TEST_F(ItemUseOnScreen, ARightClickOnTheWeaponCellsItemArrivesAtTheEquipmentDialog) {
  orvix::engine::GUI_cell* weapon = CDlgEquip::Instance()->equipCell(kWeaponPosition);
  ASSERT_NE(weapon, nullptr);
  const int32_t whole[4] = {0, 0, kCell, kCell};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  const std::string picture = std::string(kFolder) + "/white.png";
  ASSERT_TRUE(weapon->setItem(picture.c_str(), whole, 1, false, 0, noImage, 0));
  drawAll();
  expectPixel(equipMiddleX(kWeaponPosition), equipMiddleY(kWeaponPosition), kWhite,
              "the item put into the weapon cell");
  ASSERT_NO_FATAL_FAILURE(
      clickWith(3, equipMiddleX(kWeaponPosition), equipMiddleY(kWeaponPosition)));
  expectOnly(kEventRightClick, "equip.cell.weapon", 0, CDlgEquip::Instance());
}

}  // namespace
}  // namespace inventory_screen
