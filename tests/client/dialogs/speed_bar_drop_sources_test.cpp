// The inventory's and the equipment's cells dropped on an action bar:
// the entry they fill, and the cells that fill nothing.
#include <gtest/gtest.h>

#include "client/hud/actionbar/action_bar_info.h"
#include "equip_actions_fixture.h"

namespace client::dialogs::test {
namespace {

using client::hud::ActionBarInfo;

class SpeedBarDropSourcesTest : public EquipActionsTest {};

// A filled slot of the page shown is an item entry without a position;
// an empty slot, a cell outside the page, a slot beyond the room and
// another widget fill nothing.
TEST_F(SpeedBarDropSourcesTest, AnInventoryCellFillsAnItemEntry) {
  carry(kPotion, 3);
  CDlgItem& items = *CDlgItem::Instance();
  orvix::engine::Widget* grid = items.getCellGrid();
  ActionBarInfo entry;
  ASSERT_TRUE(items.acceptDragToSpeedBar(grid, 3, entry));
  EXPECT_EQ(entry._cType, client::hud::kBarItem);
  EXPECT_EQ(entry.itemId(), kPotion);
  const uint32_t uid = at(3).nUID;
  EXPECT_EQ(static_cast<uint32_t>(entry._nItemUID), uid);
  EXPECT_EQ(entry._nRefPos, -1);

  ActionBarInfo untouched;
  for (int32_t cell : {2, -1, 30, 0xFFFF})
    EXPECT_FALSE(items.acceptDragToSpeedBar(grid, cell, untouched)) << cell;
  EXPECT_FALSE(items.acceptDragToSpeedBar(equip().equipCell(0), 3, untouched));
  EXPECT_FALSE(items.acceptDragToSpeedBar(nullptr, 3, untouched));
  items.setPage(1);  // beyond the room of 30
  EXPECT_FALSE(items.acceptDragToSpeedBar(grid, 3, untouched));
  EXPECT_EQ(untouched._cType, client::hud::kBarEmpty);
}

// A filled cell of the shown set is an equipment entry whose position is
// the cell's (0..13) in either set; an empty cell fills nothing.
TEST_F(SpeedBarDropSourcesTest, AnEquipmentCellFillsAnEquippedEntry) {
  wear(kHelm, 14);
  ActionBarInfo entry;
  EXPECT_FALSE(equip().acceptDragToSpeedBar(equip().equipCell(0), entry)) << "set 0's is empty";
  EXPECT_EQ(entry._cType, client::hud::kBarEmpty);
  equip().getUserProperty()->cEqp = 1;
  ASSERT_TRUE(equip().acceptDragToSpeedBar(equip().equipCell(0), entry));
  EXPECT_EQ(entry._cType, client::hud::kBarEquipped);
  EXPECT_EQ(entry.itemId(), kHelm);
  const uint32_t uid = equip().getEquipItem(14)->nUID;
  EXPECT_EQ(static_cast<uint32_t>(entry._nItemUID), uid);
  EXPECT_EQ(entry._nRefPos, 0);
  EXPECT_FALSE(equip().acceptDragToSpeedBar(CDlgItem::Instance()->getCellGrid(), entry));
}

}  // namespace
}  // namespace client::dialogs::test
