// Equipping and taking off on a real window under Xvfb, the equipment
// dialog beside the inventory: the server's equip (341) draws the sword in
// the weapon cell and empties its inventory cell; a sword dragged with
// XTest from its inventory cell onto the weapon cell sends the equip
// (338), whose answer draws both cells swapped; a right click on the
// weapon cell sends the take-off (339) into the first free slot, whose
// answer (342) draws the sword back there. A failed check keeps the drawn
// frame's picture.
#include <gtest/gtest.h>

#include <vector>

#include "item_use_screen_fixture.h"

namespace inventory_screen {
namespace {

class EquipOnScreen : public ItemUseOnScreen {
 protected:
  // The potions, the helmet, the sword in slot 2 and the old sword in
  // slot 4, whole.
  static int32_t sendWeapons() {
    return send(&CDlgItem::OnA2CInventory,
                Encoded(cvgame::msg::ItemInventory{cvgame::msg::InventoryList::of(
                    {record(kPotion, 0, 5), record(kHelmet, 1, 100), record(kSword, 2, 100),
                     record(kOldSword, 4, 100)})}));
  }
  static uint32_t worn(uint8_t index) {
    const zephrin::Item* record = CDlgEquip::Instance()->getEquipItem(index);
    return record != nullptr ? uint32_t{record->nID} : 0;
  }
  static uint32_t carried(uint8_t slot) { return CDlgItem::Instance()->records()[slot].nID; }
  void expectWeaponCell(const Rgba& colour, const char* what) {
    expectPixel(equipMiddleX(kWeaponPosition), equipMiddleY(kWeaponPosition), colour, what);
  }
};

TEST_F(EquipOnScreen, TheDraggedSwordIsEquippedAndTheAnswerDrawsBothCellsSwapped) {
  ASSERT_EQ(sendWeapons(), 0);
  // The old sword worn first: the server's equip into the empty weapon
  // record.
  CDlgEquip::Instance()->OnA2CEquip(kWeaponPosition, 4);
  EXPECT_EQ(worn(kWeaponPosition), kOldSword);
  EXPECT_EQ(carried(4), 0u);
  drawAll();
  expectWeaponCell(kCyan, "the old sword worn");
  expectIcon(4, kCellGrey, "the old sword's inventory cell, empty");
  expectIcon(2, kWhite, "the sword in its inventory cell");

  ASSERT_NO_FATAL_FAILURE(dragFromTo(cellMiddleX(2), cellMiddleY(2), equipMiddleX(kWeaponPosition),
                                     equipMiddleY(kWeaponPosition)));
  clearSelections();
  EXPECT_EQ(requests(), std::vector<Bytes>{EquipRequest(2, kWeaponPosition)});
  EXPECT_TRUE(hints_.empty());
  EXPECT_EQ(worn(kWeaponPosition), kOldSword) << "the records wait for the server";
  EXPECT_EQ(carried(2), kSword);

  CDlgEquip::Instance()->OnA2CEquip(kWeaponPosition, 2);
  EXPECT_EQ(worn(kWeaponPosition), kSword);
  EXPECT_EQ(carried(2), kOldSword);
  drawAll();
  expectWeaponCell(kWhite, "the sword worn");
  expectIcon(2, kCyan, "the old sword in the sword's inventory cell");
  expectIcon(4, kCellGrey, "cell 4 still empty");
  EXPECT_EQ(requests().size(), 1u) << "the answer sends nothing";
}

TEST_F(EquipOnScreen, ARightClickOnTheWeaponCellTakesTheSwordOffIntoTheFirstFreeSlot) {
  ASSERT_EQ(sendWeapons(), 0);
  CDlgEquip::Instance()->OnA2CEquip(kWeaponPosition, 2);
  drawAll();
  expectWeaponCell(kWhite, "the sword worn");
  expectIcon(2, kCellGrey, "the sword's inventory cell, empty");

  ASSERT_NO_FATAL_FAILURE(
      clickWith(3, equipMiddleX(kWeaponPosition), equipMiddleY(kWeaponPosition)));
  clearSelections();
  // Slot 2 is the first free one: 0 and 1 hold the potions and the helmet.
  EXPECT_EQ(requests(), std::vector<Bytes>{TakeOffRequest(kWeaponPosition, 2)});
  EXPECT_TRUE(hints_.empty());
  EXPECT_EQ(worn(kWeaponPosition), kSword) << "the records wait for the server";

  CDlgEquip::Instance()->OnA2CUnequip(kWeaponPosition, 2);
  EXPECT_EQ(worn(kWeaponPosition), 0u);
  EXPECT_EQ(carried(2), kSword);
  drawAll();
  expectWeaponCell(kCellGrey, "the weapon cell, empty");
  expectIcon(2, kWhite, "the sword back in slot 2");
  EXPECT_EQ(requests().size(), 1u) << "the answer sends nothing";
}

}  // namespace
}  // namespace inventory_screen
