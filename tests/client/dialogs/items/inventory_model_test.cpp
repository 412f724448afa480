// The inventory's model: its controls bound from "item.xml" (or missing),
// the room held at 150, the pages and their cells, the cell of each kind,
// the periodic refresh with the expiry of timed items, and the money label.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "inventory_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::GUI_cell;

TEST_F(InventoryTest, TheLayoutsControlsAreBoundAndAMissingOneIsLeftOut) {
  // The empty name leaves nothing out and tests the full layout.
  for (const std::string& missing :
       {std::string(), std::string("item.cell.item"), std::string("item.checkbox.2"),
        std::string("item.statictext.money")}) {
    SCOPED_TRACE(missing);
    // The layout has to be written before the dialog is created, since its controls are bound
    // then.
    writeLayout("item.xml", InventoryLayout(missing));
    CDlgItem& items = inventory(45);
    EXPECT_EQ(items.getCellGrid() != nullptr, missing != "item.cell.item");
    // These calls run in every round, also without the grid or the money label, so each must cope
    // with a control that was not bound.
    items.setPage(1);
    items.setMoney(77);
    *items.GetInvItem(0) = record(kPotion, 0, 3);
    items.updateCell(0);
    items.update(true);
    if (GUI_cell* grid = items.getCellGrid()) {
      EXPECT_TRUE(grid->getCanDrag());
      EXPECT_EQ(grid->getSelect(), -1);
    }
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(items.findCtrl("item.checkbox.1"))) {
      EXPECT_TRUE(box->isChecked());
    }
    if (auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(items.findCtrl("item.checkbox.0"))) {
      EXPECT_FALSE(box->isChecked());
    }
    // Without this the next round would go on with the dialog bound to the old layout.
    CDlgItem::destroy();
  }
}

TEST_F(InventoryTest, TheRoomIsThirtyAndTheExtraRoomWithoutWrapHeldAt150) {
  // The room is 30 + extra, at most 150: 45 gives 75, and 121 is cut from 151. A negative extra
  // counts as too large, and INT32_MAX must not overflow when the 30 are added.
  const struct {
    int32_t extra;
    int32_t room;
  } cases[] = {{0, 30}, {45, 75}, {120, 150}, {121, 150}, {1000, 150}, {-1, 150}, {INT32_MAX, 150}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    inventory(c.extra);
    EXPECT_EQ(CDlgItem::getInvRoomCount(), c.room);
    EXPECT_TRUE(CDlgItem::isValidInvSlot(c.room - 1));
    EXPECT_FALSE(CDlgItem::isValidInvSlot(c.room));
    // The room never exceeds 150 here, so the cast to a byte keeps the first slot past it.
    EXPECT_EQ(inventory(c.extra).GetInvItem(static_cast<uint8_t>(c.room)), nullptr);
  }
}

TEST_F(InventoryTest, EachPageShowsTheCellsThatExist) {
  // A page has 30 cells, fewer only where the room ends within it: a room of 75 leaves 15 on page
  // 2, and 130 leaves 10 on page 4. A page wholly past the room, such as page 3 of 75, still shows
  // 30.
  const struct {
    int32_t extra;
    uint32_t page;
    int32_t cells;
  } cases[] = {{0, 0, 30},  {0, 1, 30},   {45, 0, 30},  {45, 1, 30},   {45, 2, 15},
               {45, 3, 30}, {120, 4, 30}, {100, 4, 10}, {1000, 4, 30}, {1000, 3, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.extra) + " page " + std::to_string(c.page));
    CDlgItem& items = inventory(c.extra);
    items.setPage(c.page);
    EXPECT_EQ(items.currentPage(), c.page);
    EXPECT_EQ(items.getCellGrid()->getItemCount(), c.cells);
  }
  CDlgItem& items = inventory(45);
  items.setPage(2);
  // The pages run from 0 to 4, so 5 is refused and page 2 stays.
  items.setPage(5);
  EXPECT_EQ(items.currentPage(), 2u) << "page 5 changes nothing";
}

TEST_F(InventoryTest, SlotsAndCellsMapOnlyOnThePageShown) {
  CDlgItem& items = inventory(60);
  items.setPage(2);
  // Page 2 begins at slot 2 * 30 = 60, so slot 64 is cell 4 and 89 the last cell. 255 stands for
  // no cell, and below for no slot.
  const struct {
    int32_t slot;
    uint8_t cell;
  } slots[] = {{60, 0}, {64, 4}, {89, 29}, {59, 255}, {90, 255}, {-1, 255}};
  for (const auto& c : slots) EXPECT_EQ(items.slotToPageCell(c.slot), c.cell) << c.slot;
  EXPECT_EQ(items.getSlotByCellPos(4), 64);
  EXPECT_EQ(items.getSlotByCellPos(30), 255);
  EXPECT_EQ(items.getSelectedSlot(), 255) << "showing a page clears the selection";
  items.getCellGrid()->setSelect(5);
  EXPECT_EQ(items.getSelectedSlot(), 65);
  // The selected slot's record goes: its cell clears the selection.
  *items.GetInvItem(65) = zephrin::Item{};
  // updateCell takes the cell on the page shown, not the slot: cell 5 is slot 65 here.
  items.updateCell(5);
  EXPECT_EQ(items.getCellGrid()->getSelect(), -1);
}

TEST_F(InventoryTest, ACellShowsTheCountTheStarTheDamageAndTheLock) {
  CDlgItem& items = inventory();
  *items.GetInvItem(0) = record(kPotion, 0, 5);
  *items.GetInvItem(1) = record(kSword, 1, 0);
  *items.GetInvItem(2) = record(kSword, 2, 40);
  items.setInvItemIsLock(2, true);
  // The records were written directly, so the cells learn of them only when the page is shown or a
  // cell is updated.
  items.setPage(0);
  GUI_cell* grid = items.getCellGrid();
  ASSERT_NE(grid->getItemAt(0), nullptr);
  EXPECT_EQ(grid->getItemAt(0)->getLabelRB()->getCaption(), "5");
  ASSERT_NE(grid->getItemAt(1), nullptr);
  ASSERT_NE(grid->getItemAt(1)->getLabelRB(), nullptr);
  EXPECT_NE(grid->getItemAt(1)->getLabelRB()->getCaption().find("STRING_DAMAGED"),
            std::string::npos);
  EXPECT_NE(grid->getItemAt(1)->getLabelRT()->getCaption().find("STRING_STAR0"), std::string::npos);
  EXPECT_TRUE(grid->isLocked(2));
  EXPECT_FALSE(grid->isLocked(0));
  // Repaired: the damage label empties at the next refresh.
  items.GetInvItem(1)->wCountOrEndure = 60;
  items.updateCell(1);
  // The label is hidden rather than removed, so getLabelRB() still gives one to ask.
  EXPECT_FALSE(grid->getItemAt(1)->getLabelRB()->isShown());
  // An empty slot's cell holds nothing.
  *items.GetInvItem(0) = zephrin::Item{};
  items.updateCell(0);
  EXPECT_EQ(grid->getItemAt(0), nullptr);
}

// The three items lie on page 1 while page 0 is shown, so the expiry has to go through the records
// and not the visible cells.
TEST_F(InventoryTest, ATimedItemExpiresWhileTheDialogIsHiddenOncePerSecondOrWhenForced) {
  CDlgItem& items = inventory(30);
  items.setPage(0);
  // nTime is compared with the last argument of update(), a clock apart from the milliseconds that
  // space the checks.
  zephrin::Item timed = record(kPotion, 35, 2);
  timed.nTime = 500;
  zephrin::Item frozen = record(kPotion, 36, 2);
  frozen.nTime = 400;
  frozen.bFreeze = true;
  zephrin::Item later = record(kPotion, 37, 2);
  later.nTime = 5000;
  for (const zephrin::Item& item : {timed, frozen, later}) *items.GetInvItem(item.cSlot) = item;
  ASSERT_FALSE(items.isShow());
  items.update(true, 10000, 100);  // the period starts at 10000
  EXPECT_EQ(+items.GetInvItem(35)->nID, kPotion) << "500 is still to come at 100";
  items.update(false, 10500, 1000);
  EXPECT_EQ(+items.GetInvItem(35)->nID, kPotion) << "within the second nothing is checked";
  // 1001 milliseconds after the last check the second is over, and 1000 is past the item's time of
  // 500.
  items.update(false, 11001, 1000);
  EXPECT_EQ(+items.GetInvItem(35)->nID, 0u);
  EXPECT_EQ(+items.GetInvItem(35)->wCountOrEndure, 0);
  EXPECT_EQ(+items.GetInvItem(36)->nID, kPotion) << "a frozen time does not run";
  EXPECT_EQ(+items.GetInvItem(37)->nID, kPotion);
  // Only one millisecond after the last check, so without the force the item due at 5000 would
  // stay.
  items.update(true, 11002, 6000);
  EXPECT_EQ(+items.GetInvItem(37)->nID, 0u) << "a forced update checks at once";
  items.setPage(1);
  // Page 1 begins at slot 30, so cell 5 is the expired item of slot 35 and cell 6 the frozen one
  // of 36.
  EXPECT_EQ(items.getCellGrid()->getItemAt(5), nullptr);
  EXPECT_NE(items.getCellGrid()->getItemAt(6), nullptr);
}

TEST_F(InventoryTest, TheMoneyGoesIntoTheUserRecordAndTheLabel) {
  CDlgItem& items = inventory();
  items.setMoney(12345);
  EXPECT_EQ(+game_->userRecord()->dwGold, 12345);
  EXPECT_EQ(items.findCtrl("item.statictext.money")->getCaption(), "12345");
}

TEST_F(InventoryTest, TheGamesRowsDriveTheRefreshShowTheDialogAndSetTheMoney) {
  // The calls return whether the name is known; what they find out comes back through answer.
  int64_t answer = -1;
  // A refresh must not create the dialog as a side effect, which the next check confirms.
  EXPECT_TRUE(InventoryDialogCall("update", 0, answer)) << "nothing before the dialog exists";
  EXPECT_FALSE(CDlgItem::isCreated());
  EXPECT_TRUE(InventoryDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(InventoryDialogCall("value", 4321, answer));
  EXPECT_EQ(+game_->userRecord()->dwGold, 4321);
  EXPECT_TRUE(InventoryDialogCall("show", 1, answer));
  EXPECT_TRUE(CDlgItem::isShow());
  EXPECT_TRUE(InventoryDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  CDlgItem& items = inventory();
  items.setInvItemIsLock(4, true);
  // A reset also releases the slot locks.
  EXPECT_TRUE(InventoryDialogCall("reset", 0, answer));
  EXPECT_FALSE(items.isInvItemLocked(4));
  EXPECT_TRUE(InventoryDialogCall("show", 0, answer));
  EXPECT_FALSE(CDlgItem::isShow());
  // A name the inventory does not handle gives false.
  EXPECT_FALSE(InventoryDialogCall("useItem", 0, answer));
}

TEST_F(InventoryTest, TheStallButtonSaysWhetherTheUserKeepsAStall) {
  CDlgItem& items = inventory();
  // Called before setUser, so the update has to cope with a game that has no user.
  items.updateStallButton();  // no user: the caption stays
  auto* user = new cvgame::world::test::NotedUser(recorder_, "user", cvgame::world::bxMPID{1, 1});
  game_->setUser(user);
  orvix::engine::Widget* stall = items.findCtrl("item.button.stall");
  for (const auto& [state, key] :
       {std::pair{10, "STRING_STALL_BTN_LOOK"}, std::pair{2, "STRING_STALL_BTN_BEGIN"}}) {
    user->_eState = state;
    // The caption follows the state only when this is called: 10 gives the look text, and going
    // back to 2 must restore the begin text.
    items.updateStallButton();
    EXPECT_NE(stall->getCaption().find(key), std::string::npos) << state;
  }
}

}  // namespace
}  // namespace client::dialogs::test
