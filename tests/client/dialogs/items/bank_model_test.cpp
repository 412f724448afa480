// The bank's room and pages: the cells of each page by the extra room,
// the free slots of a page and of every page (slots beyond 127 answer as
// themselves), the records below the room only, the page boxes enabled by
// the room, the list of 308 into the slots it names, the cells' numbers
// and labels, the locks' signs and the emptying on leaving the world.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "bank_fixture.h"

namespace client::dialogs::test {
namespace {

// A page holds what is left of 30 + extra after the pages before it, between 0 and 30. With 45
// extra there are 75 slots, giving 30, 30 and 15; with 119 the last page has 149 - 120 = 29.
// Larger values stop at five full pages, and -1 gives full pages as well.
TEST_F(BankTest, EachPageHoldsTheCellsTheRoomLeavesIt) {
  struct Case {
    int32_t extra;
    std::array<int32_t, 5> cells;
  } cases[] = {
      {0, {30, 0, 0, 0, 0}},       {1, {30, 1, 0, 0, 0}},       {45, {30, 30, 15, 0, 0}},
      {60, {30, 30, 30, 0, 0}},    {119, {30, 30, 30, 30, 29}}, {120, {30, 30, 30, 30, 30}},
      {500, {30, 30, 30, 30, 30}}, {-1, {30, 30, 30, 30, 30}},
  };
  for (const Case& c : cases) {
    bankRoom = c.extra;
    for (int32_t page = 0; page < 5; ++page)
      EXPECT_EQ(CDlgBank::getPageCellCount(page), c.cells[page])
          << "extra " << c.extra << ", page " << page;
    // Page numbers outside 0 to 4 have no cells, even when the room is at its largest.
    EXPECT_EQ(CDlgBank::getPageCellCount(5), 0);
    EXPECT_EQ(CDlgBank::getPageCellCount(-1), 0);
  }
}

// With 45 extra the usable slots are 0 to 74. Slots 75 and 149 have records in the array but are
// out of reach, and 200 lies past the array, so callers have to expect null.
TEST_F(BankTest, RecordsAreReachedBelowTheRoomOnly) {
  CDlgBank& dialog = bank(45);
  EXPECT_NE(dialog.GetBankItem(0), nullptr);
  EXPECT_NE(dialog.GetBankItem(74), nullptr);
  EXPECT_EQ(dialog.GetBankItem(75), nullptr);
  EXPECT_EQ(dialog.GetBankItem(149), nullptr);
  EXPECT_EQ(dialog.GetBankItem(200), nullptr);
}

// Potions fill slots 0 to 139, so the first empty slot is 140, on page 4 (120 to 149). Kept in a
// signed byte, 140 would come back as -116 and look like no slot. A page of -1 asks for every
// page; other numbers outside 0 to 4 find nothing.
TEST_F(BankTest, AFreeSlotIsTheFirstEmptyOneOfThePageOrOfEveryPage) {
  std::vector<zephrin::Item> full;
  for (uint8_t slot = 0; slot < 140; ++slot) full.push_back(record(kPotion, slot, 1));
  CDlgBank& dialog = bank(120, full);
  struct Case {
    int32_t page;
    int32_t free;
  } cases[] = {{-1, 140}, {4, 140}, {0, -1}, {3, -1}, {5, -1}, {-2, -1}};
  for (const Case& c : cases) EXPECT_EQ(dialog.findFreeSlot(c.page), c.free) << c.page;
  // Beyond the room nothing is free.
  bankRoom = 100;
  // The room is now 130 slots, all of them filled. Slot 140 is still empty but no longer counts.
  EXPECT_EQ(dialog.findFreeSlot(-1), -1);
  EXPECT_EQ(dialog.findFreeSlot(4), -1);
}

TEST_F(BankTest, TheListPutsEachRecordIntoItsSlotWithinTheRoom) {
  CDlgBank& dialog = bank();
  dialog.showPage(1);
  // Slot 29 is the last within the room of 30. Records for 30 and 149 are skipped with an error
  // line each, and the others are still written.
  dialog.SetBankItemList(std::vector<zephrin::Item>{record(kArrow, 0, 30), record(kSword, 5, 100),
                                                    record(kPotion, 29, 3), record(kPotion, 30, 4),
                                                    record(kPotion, 149, 5)});
  EXPECT_EQ(+dialog.records()[0].nID, kArrow);
  EXPECT_EQ(+dialog.records()[5].nID, kSword);
  EXPECT_EQ(+dialog.records()[29].wCountOrEndure, 3);
  EXPECT_EQ(+dialog.records()[30].nID, 0u) << "at the room, not written";
  EXPECT_EQ(+dialog.records()[149].nID, 0u);
  EXPECT_EQ(errorLines("[CDlgBank::SetBankItemList]item._cSlot = 30."), 1u);
  EXPECT_EQ(errorLines("[CDlgBank::SetBankItemList]item._cSlot = 149."), 1u);
  EXPECT_EQ(dialog.currentPage(), 0u) << "page 0 shown";
  ASSERT_NE(dialog.getCellGrid()->getItemAt(29), nullptr);
}

TEST_F(BankTest, TheCellsShowTheNumbersAndTheLabelsOfTheirKinds) {
  zephrin::Item single = charged(kCharges, 3, 7);
  // An item whose maximum is a single use shows no number, though it has as many uses as the one
  // in cell 2.
  single.wCurrEndureMax = 1;
  CDlgBank& dialog =
      bank(0, {record(kArrow, 0, 30), record(kSword, 1, 100), charged(kCharges, 2, 7), single});
  orvix::engine::GUI_cell* grid = dialog.getCellGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->getItemCount(), 30);
  struct Case {
    int32_t cell;
    const char* number;  // "" for none shown
    const char* rightTop;
  } cases[] = {{0, "30", ""}, {1, "", "STRING_STAR0"}, {2, "7", ""}, {3, "", ""}};
  for (const Case& c : cases) {
    orvix::engine::GUI_cell_data* item = grid->getItemAt(c.cell);
    ASSERT_NE(item, nullptr) << c.cell;
    ASSERT_NE(item->getLabelRB(), nullptr) << c.cell;
    // A label counts as showing a number only if it is visible and has text, so a hidden label may
    // keep an old caption.
    const bool numbered =
        item->getLabelRB()->isShown() && !item->getLabelRB()->getCaption().empty();
    if (*c.number != '\0') {
      EXPECT_EQ(item->getLabelRB()->getCaption(), c.number) << c.cell;
    } else {
      EXPECT_FALSE(numbered) << c.cell << ": " << item->getLabelRB()->getCaption();
    }
    ASSERT_NE(item->getLabelRT(), nullptr) << c.cell;
    const std::string label = item->getLabelRT()->getCaption();
    if (*c.rightTop != '\0') {
      // Searches within the caption, as the label may hold more than the star's text.
      EXPECT_NE(label.find(c.rightTop), std::string::npos) << c.cell << ": " << label;
    } else {
      EXPECT_TRUE(label.empty() || !item->getLabelRT()->isShown()) << c.cell << ": " << label;
    }
  }
  // A cell without a record has no item at all, not an item with empty labels.
  EXPECT_EQ(grid->getItemAt(4), nullptr);
}

// 75 slots reach into page 2, so its box is enabled and those of pages 3 and 4 are not. Slot 31
// appears in cell 1 of page 1, and slot 60 in cell 0 of page 2, which has just 15 cells.
TEST_F(BankTest, PagesShowTheirSlotsAndTheBoxesFollowTheRoom) {
  CDlgBank& dialog = bank(45, {record(kArrow, 31, 9), record(kPotion, 60, 2)});
  dialog.updatePages();
  EXPECT_TRUE(dialog.pageBox(1)->isEnabled());
  EXPECT_TRUE(dialog.pageBox(2)->isEnabled());
  EXPECT_FALSE(dialog.pageBox(3)->isEnabled());
  EXPECT_FALSE(dialog.pageBox(4)->isEnabled());
  dialog.showPage(1);
  EXPECT_TRUE(dialog.pageBox(1)->isChecked());
  EXPECT_FALSE(dialog.pageBox(0)->isChecked());
  ASSERT_NE(dialog.getCellGrid()->getItemAt(1), nullptr);
  EXPECT_EQ(dialog.getCellGrid()->getItemAt(1)->getLabelRB()->getCaption(), "9");
  dialog.showPage(2);
  EXPECT_EQ(dialog.getCellGrid()->getItemCount(), 15);
  ASSERT_NE(dialog.getCellGrid()->getItemAt(0), nullptr);
  dialog.showPage(5);
  EXPECT_EQ(dialog.currentPage(), 2u) << "no sixth page";
  // The room shrinks below the page shown: page 0 again.
  bankRoom = 10;
  // 40 slots leave page 2 without cells. The dialog goes back to page 0, not to page 1, although
  // page 1 still has 10 cells and its box stays enabled.
  dialog.updatePages();
  EXPECT_EQ(dialog.currentPage(), 0u);
  EXPECT_FALSE(dialog.pageBox(2)->isEnabled());
  EXPECT_TRUE(dialog.pageBox(1)->isEnabled());
}

// Locks are kept by slot and drawn by cell. Slot 33 is cell 3 of page 1, so locking it while page
// 0 is shown must not mark cell 3 there; showPage draws the sign later from the kept lock.
TEST_F(BankTest, ALockShowsItsSignOnThePageShownOnly) {
  CDlgBank& dialog = bank(30, {record(kArrow, 2, 9), record(kArrow, 33, 9)});
  dialog.setBankItemLock(2, true);
  dialog.setBankItemLock(33, true);
  EXPECT_EQ(dialog.lockBytes()[2], 1);
  EXPECT_EQ(dialog.lockBytes()[33], 1);
  EXPECT_TRUE(dialog.getCellGrid()->isLocked(2));
  EXPECT_FALSE(dialog.getCellGrid()->isLocked(3));
  dialog.showPage(1);
  EXPECT_TRUE(dialog.getCellGrid()->isLocked(3)) << "slot 33's cell, drawn locked";
  dialog.setBankItemLock(33, false);
  EXPECT_FALSE(dialog.getCellGrid()->isLocked(3));
  dialog.setBankItemLock(200, true);
  EXPECT_EQ(dialog.lockBytes()[2], 1) << "a slot of 150 or more is no lock";
}

// Records, locks and cells are kept apart, so each has to be emptied: a lock left behind would
// block whatever item next comes into its slot.
TEST_F(BankTest, ClearingEmptiesEveryRecordLockAndCell) {
  CDlgBank& dialog = bank(0, {record(kArrow, 0, 30), record(kSword, 5, 100)});
  dialog.setBankItemLock(5, true);
  int64_t answer = -1;
  ASSERT_TRUE(BankDialogCall("clearItems", 0, answer));
  for (const zephrin::Item& item : dialog.records()) EXPECT_EQ(+item.nID, 0u);
  for (uint8_t lock : dialog.lockBytes()) EXPECT_EQ(lock, 0);
  EXPECT_EQ(dialog.getCellGrid()->getItemAt(0), nullptr);
  EXPECT_EQ(answer, 0);
}

TEST_F(BankTest, AnUnfrozenRecordTakesItsTimeAndRefreshesItsTooltip) {
  zephrin::Item frozen = record(kPotion, 4, 1);
  frozen.bFreeze = true;
  frozen.nTime = 50;
  CDlgBank& dialog = bank(0, {frozen});
  // Filling the bank may already have marked the tooltip, so the flag is cleared to show that
  // setItemTime sets it.
  dialog.setPromptDirty(false);
  dialog.setItemTime(4, 9000);
  EXPECT_FALSE(dialog.records()[4].bFreeze);
  EXPECT_EQ(+dialog.records()[4].nTime, 9000);
  EXPECT_TRUE(dialog.isPromptDirty());
  dialog.setItemTime(40, 1);
  // Slot 40 can be read directly in the array, which shows that the refused call did not write its
  // time of 1.
  EXPECT_EQ(+dialog.records()[40].nTime, 0) << "beyond the room";
}

}  // namespace
}  // namespace client::dialogs::test
