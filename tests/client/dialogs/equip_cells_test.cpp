// The equipment's cells and set boxes: the controls bound from "equip.xml"
// (or missing), the cell locks, the drag source of the shown set, the
// selection, and enabling and disabling the equipment.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "equip_fixture.h"

namespace client::dialogs::test {
namespace {

// Shows an item in every cell, as the equipment's display does: the locks
// act on the cells' items.
void FillCells(CDlgEquip& dialog) {
  const int32_t rect[4] = {0, 0, 16, 16};
  // A failed ASSERT in a helper leaves only the helper, so after a failure here the calling test
  // goes on with the remaining cells empty.
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    ASSERT_TRUE(dialog.equipCell(position)->setItem("", rect, 1, false, 0, rect, 0));
}

// Each cell is compared with what findCtrl gives for the name at the same index, so a cell bound
// to the wrong position fails even though it is not null.
TEST_F(EquipTest, TheFourteenCellsAndTwoSetBoxesAreBound) {
  CDlgEquip& dialog = equip();
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    ASSERT_NE(dialog.equipCell(position), nullptr) << kEquipCellNames[position];
    EXPECT_EQ(dialog.equipCell(position), dialog.findCtrl(kEquipCellNames[position]));
  }
  // Positions run from 0 to 13, so 14 is the first one past the end and must give null.
  EXPECT_EQ(dialog.equipCell(14), nullptr);
  ASSERT_NE(dialog.setBox(0), nullptr);
  ASSERT_NE(dialog.setBox(1), nullptr);
  EXPECT_TRUE(dialog.setBox(0)->isChecked()) << "the shown set's box";
  EXPECT_FALSE(dialog.setBox(1)->isChecked());
}

// Two reduced layouts are tried in turn: one with cells but no set boxes, then an empty one with
// no controls at all. State changes must still work when there is nothing to show them on.
TEST_F(EquipTest, WithoutItsSetBoxesOrLayoutTheDialogStillWorks) {
  // This replaces the layout from SetUp before the first equip() call, because the dialog binds
  // its controls when it is made.
  writeLayout("equip.xml", EquipLayout(false));
  CDlgEquip& dialog = equip();
  EXPECT_EQ(dialog.setBox(0), nullptr);
  dialog.disableEquip();
  dialog.enableEquip();
  EXPECT_TRUE(dialog.isEquipEnabled());
  // Without this the next equip() would return the same dialog, still bound to the cells of the
  // earlier layout.
  CDlgEquip::destroy();

  writeLayout("equip.xml", "");
  CDlgEquip& bare = equip();
  EXPECT_EQ(bare.equipCell(0), nullptr);
  // The lock flag belongs to the dialog and not to the cell, so it reads back as 1 although
  // position 2 has no control.
  bare.setEquipLock(2, 1);
  bare.selectEquipCell(2, true);
  EXPECT_EQ(bare.equipLock(2), 1);
  EXPECT_EQ(bare.isDragFromEquip(nullptr), kNoEquipIndex);
}

// A cell is locked when its flag is set or the equipment is disabled. The flag itself is stored
// unchanged: position 4 with flag 0 while disabled reads back 0, yet its cell is locked.
TEST_F(EquipTest, LocksFollowTheFlagAndTheEnabledState) {
  CDlgEquip& dialog = equip();
  FillCells(dialog);
  struct Case {
    int32_t position;
    uint8_t flag;
    bool enabled;
    bool locked;
  };
  // Position 3 is locked and then freed, which shows that clearing the flag unlocks the cell again
  // while the equipment is enabled.
  for (const Case& c : {Case{3, 1, true, true}, Case{3, 0, true, false}, Case{4, 1, false, true},
                        Case{4, 0, false, true}, Case{13, 1, true, true}}) {
    SCOPED_TRACE(c.position);
    if (c.enabled)
      dialog.enableEquip();
    else
      dialog.disableEquip();
    dialog.setEquipLock(c.position, c.flag);
    EXPECT_EQ(dialog.equipLock(c.position), c.flag);
    EXPECT_EQ(dialog.equipCell(static_cast<uint32_t>(c.position))->isLocked(0), c.locked);
  }
  // Positions outside 0..13 are ignored.
  dialog.setEquipLock(-1, 1);
  dialog.setEquipLock(14, 1);
  EXPECT_EQ(dialog.equipLock(14), 0);
}

TEST_F(EquipTest, DisableLocksEverythingAndEnableFreesTheUnlockedCells) {
  CDlgEquip& dialog = equip();
  FillCells(dialog);
  // Set 1 is made the shown one, so enabling has to check box 1, which is not the box checked at
  // the start.
  dialog.getUserProperty()->cEqp = 1;
  // Only this flag is set before the disabling. It must outlast the round of disable and enable,
  // so position 5 is the single cell still locked at the end.
  dialog.setEquipLock(5, 1);
  dialog.saveHPMP(80, -1);
  dialog.disableEquip();
  EXPECT_FALSE(dialog.isEquipEnabled());
  for (uint32_t set = 0; set < 2; ++set) {
    EXPECT_FALSE(dialog.setBox(set)->isChecked());
    EXPECT_FALSE(dialog.setBox(set)->isEnabled());
  }
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    EXPECT_TRUE(dialog.equipCell(position)->isLocked(0)) << position;
  EXPECT_TRUE(properties.empty());

  // Disabling forgets the kept HP and MP; kept again, enable applies them.
  dialog.saveHPMP(80, 0);
  // A kept 0 is applied like any other value: 80 goes out under id 23 and 0 under id 24, in that
  // order.
  dialog.enableEquip();
  EXPECT_TRUE(dialog.isEquipEnabled());
  EXPECT_TRUE(dialog.setBox(1)->isChecked()) << "the shown set's box";
  EXPECT_FALSE(dialog.setBox(0)->isChecked());
  EXPECT_TRUE(dialog.setBox(0)->isEnabled());
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    EXPECT_EQ(dialog.equipCell(position)->isLocked(0), position == 5) << position;
  EXPECT_EQ(properties, (std::vector<std::pair<int32_t, int32_t>>{{23, 80}, {24, 0}}));
}

// The state lock covers the cells without writing their flags. If it set them, the unlocking could
// not tell position 5, locked beforehand, from the other thirteen.
TEST_F(EquipTest, TheStateLockHoldsEveryCellAndItsEndFreesOnlyTheUnlockedOnes) {
  CDlgEquip& dialog = equip();
  FillCells(dialog);
  dialog.setEquipLock(5, 1);
  dialog.lockEquipCells();
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    EXPECT_TRUE(dialog.equipCell(position)->isLocked(0)) << position;
  EXPECT_TRUE(dialog.isEquipEnabled()) << "the set boxes and the state stay";
  dialog.unlockEquipCells();
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    EXPECT_EQ(dialog.equipCell(position)->isLocked(0), position == 5) << position;
  // While the equipment is disabled (making) the cells stay locked.
  dialog.disableEquip();
  dialog.unlockEquipCells();
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    EXPECT_TRUE(dialog.equipCell(position)->isLocked(0)) << position;
}

// The records of both sets lie one after the other, 14 to a set, so position 7 is record 7 in set
// 0 and record 14 + 7 = 21 in set 1.
TEST_F(EquipTest, TheDragSourceIsTheShownSetsRecordOfTheCell) {
  CDlgEquip& dialog = equip();
  dialog.getEquipItem(7)->nID = 300;
  dialog.getEquipItem(7)->nUID = 31;
  dialog.getEquipItem(14 + 7)->nID = 301;
  dialog.getEquipItem(14 + 7)->nUID = 32;
  orvix::engine::Widget* weapon = dialog.findCtrl("equip.cell.weapon");
  EXPECT_EQ(dialog.isDragFromEquip(weapon), 7u);
  // The lookup by control does not ask whether the record holds an item: this cell's record is
  // empty and still gives 13. Only getDragSourceInfo refuses an empty cell.
  EXPECT_EQ(dialog.isDragFromEquip(dialog.findCtrl("equip.cell.holy2")), 13u);
  EXPECT_EQ(dialog.isDragFromEquip(dialog.findCtrl("equip.checkbox.equip0")), kNoEquipIndex);

  EquipDragSource source;
  ASSERT_TRUE(dialog.getDragSourceInfo(weapon, source));
  EXPECT_EQ(source.sourceKind, 4);
  EXPECT_EQ(source.itemId, 300u);
  EXPECT_EQ(source.uid, 31u);
  EXPECT_EQ(source.index, 7);
  // Changing cEqp is enough to move the drag source to the other set, since the record is worked
  // out at the time of the call.
  dialog.getUserProperty()->cEqp = 1;
  ASSERT_TRUE(dialog.getDragSourceInfo(weapon, source));
  EXPECT_EQ(source.itemId, 301u);
  EXPECT_EQ(source.index, 21);
  EXPECT_FALSE(dialog.getDragSourceInfo(dialog.findCtrl("equip.cell.helm"), source))
      << "an empty cell";
  EXPECT_FALSE(dialog.getDragSourceInfo(nullptr, source));
}

// getSelect gives 0 for a selected item and -1 for none. The remembered position is separate:
// deselecting cell 2 leaves selectedCell at 2, and a position without a cell does not overwrite
// it.
TEST_F(EquipTest, SelectionSelectsTheCellsItemAndRemembersThePosition) {
  CDlgEquip& dialog = equip();
  FillCells(dialog);
  EXPECT_EQ(dialog.selectedCell(), -1);
  dialog.selectEquipCell(2, true);
  EXPECT_EQ(dialog.equipCell(2)->getSelect(), 0);
  EXPECT_EQ(dialog.selectedCell(), 2);
  dialog.selectEquipCell(2, false);
  EXPECT_EQ(dialog.equipCell(2)->getSelect(), -1);
  EXPECT_EQ(dialog.selectedCell(), 2);
  dialog.selectEquipCell(14, true);
  EXPECT_EQ(dialog.selectedCell(), 2) << "no such cell";
}

}  // namespace
}  // namespace client::dialogs::test
