// The home's item store: the key lookup before every operation, the
// inventory's drops and right clicks that reach it, its own right click,
// its showing with and without the home's record, its pages and cells and
// its tooltip.
#include <string>
#include <vector>

#include "home_storage_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs::test {
namespace {

// Drives the item store through window events, the neighbour table and the dialog call, then reads
// the outcome from the hints raised, the requests on the connection, the grid's cells and the
// event's answer. Home slots are written straight into the fixture's home_, and receiveHomeData()
// has to come before Show(), which otherwise leaves the store hidden. The dialog is made by the
// first Instance() call and destroyed in the base TearDown, so a test starts without one. An
// answer of 2 means the event was taken, 0 that it was not.
class HomeItemStoreTest : public HomeStorageTest {
 protected:
  CDlgHomeItem& store() { return *CDlgHomeItem::Instance(); }
  zephrin::Item& homeSlot(int32_t slot) { return *home_.getItem(slot); }
};

// The bank-full hint is the visible sign that the key lookup succeeded: a matching key leads to
// exactly one hint, a failed lookup to none. A key matches by its type flag, zone and address, and
// its lock must not be 0.
TEST_F(HomeItemStoreTest, AnInventoryItemDroppedOnTheStoreNeedsTheHomesKeyAndIsNeverSent) {
  struct Case {
    const char* name;
    std::vector<zephrin::Item> inventory;
    uint8_t dragged;
    bool bankFull;
  };
  const Case cases[] = {
      {"no key: silent", {record(kPotion, 0, 3)}, 0, false},
      {"a chief key", {record(kPotion, 0, 3), KeyRecord(kChiefKey, 5)}, 0, true},
      {"a sub key only", {record(kPotion, 0, 3), KeyRecord(kSubKey, 6)}, 0, true},
      {"the key of another zone", {record(kPotion, 0, 3), KeyRecord(kChiefKey, 5, 3)}, 0, false},
      {"the key of another address",
       {record(kPotion, 0, 3), KeyRecord(kSubKey, 5, kHomeZone, 0x0108)},
       0,
       false},
      {"a key taken out of use (lock 0)",
       {record(kPotion, 0, 3), KeyRecord(kChiefKey, 5, kHomeZone, kHomeAddress, 0)},
       0,
       false},
      {"a dead chief key and a live sub key",
       {record(kPotion, 0, 3), KeyRecord(kChiefKey, 5, kHomeZone, kHomeAddress, 0),
        KeyRecord(kSubKey, 6)},
       0,
       true},
      {"the key itself dragged", {KeyRecord(kChiefKey, 5)}, 5, true},
  };
  receiveHomeData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // holding() only writes the slots it is given, so without this a key from the previous case
    // would still be found.
    inventory().clearItems();
    holding(c.inventory);
    hints.clear();
    CDlgHomeItem& dialog = store();
    // The two cells share data2, the target in the high half: dragging cell 5 onto cell 4 gives
    // 0x00040005.
    dropFromInventory(dialog, dialog.getCellGrid(), c.dragged, 4);
    EXPECT_EQ(hinted("STRING_BANK_FULL"), c.bankFull);
    EXPECT_EQ(hints.size(), c.bankFull ? 1u : 0u);
    EXPECT_TRUE(requests().empty());
  }
}

TEST_F(HomeItemStoreTest, ARightClickOnAHomeItemSendsNothingWithOrWithoutTheKey) {
  receiveHomeData();
  // The clicked slot is filled, so the absence of a request is not due to an empty cell.
  homeSlot(2) = record(kPotion, 2, 5);
  for (bool key : {false, true}) {
    SCOPED_TRACE(key);
    inventory().clearItems();
    if (key) holding({KeyRecord(kChiefKey, 1)});
    hints.clear();
    EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, store().getCellGrid(), 2), 2);
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(hints.empty());
  }
  EXPECT_EQ(send(store(), orvix::engine::kEventRightClick, nullptr, 2), 0) << "not on the grid";
}

TEST_F(HomeItemStoreTest, TheInventorysRightClickAndPageDropsReachTheStoreThroughItsNeighbours) {
  receiveHomeData();
  CDlgItem& items = holding({record(kPotion, 0, 3), KeyRecord(kChiefKey, 5)});
  // The right click below goes to the inventory, not to the store. The store is shown first so
  // that the inventory has an open home to pass the item to.
  store().Show(true, false);
  ASSERT_TRUE(Neighbours().homeShown());
  hints.clear();
  EXPECT_EQ(send(items, orvix::engine::kEventRightClick, items.getCellGrid(), 0), 2);
  EXPECT_TRUE(hinted("STRING_BANK_FULL")) << "the inventory's right click";
  hints.clear();
  uint8_t code = 0;
  int32_t position = 0;
  // A page box is located by its page and a grid cell by its index: box 1 with cell 0 gives
  // position 1, the grid with cell 7 gives position 7.
  ASSERT_TRUE(Neighbours().locateItemWidget(store().pageBox(1), 0, code, position));
  EXPECT_EQ(code, CDlgHomeItem::kLocationHomePage);
  EXPECT_EQ(position, 1);
  ASSERT_TRUE(Neighbours().locateItemWidget(store().getCellGrid(), 7, code, position));
  EXPECT_EQ(code, CDlgHomeItem::kLocationHome);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(Neighbours().homeFreeSlot(0), -1);
  EXPECT_EQ(Neighbours().homePage(), 0);
  // The key is still held, so the silence comes from the page's missing free slot. The same potion
  // sent to the store by right click raised the hint above.
  dropFromInventory(store(), store().pageBox(2), 0);
  EXPECT_TRUE(hints.empty()) << "no free slot on a page: nothing moves";
  EXPECT_TRUE(requests().empty());
}

TEST_F(HomeItemStoreTest, ShowingNeedsTheHomesRecordAndBringsTheInventory) {
  store().Show(true, false);
  EXPECT_FALSE(CDlgHomeItem::isShow()) << "no home record yet";
  EXPECT_FALSE(CDlgItem::isShow());
  receiveHomeData();
  store().Show(true, false);
  EXPECT_TRUE(CDlgHomeItem::isShow());
  EXPECT_TRUE(CDlgItem::isShow());
  // Page box i is enabled while i <= (cells - 1) / 30: the layout's 90
  // cells enable all three at the first showing, the page's 30 then only
  // the first.
  for (int32_t page = 0; page < CDlgHomeItem::kPageCount; ++page)
    EXPECT_TRUE(store().pageBox(page)->isEnabled()) << page;
  // The second showing works out (30 - 1) / 30 = 0 where the first had (90 - 1) / 30 = 2, so boxes
  // 1 and 2 become disabled.
  store().Show(true, false);
  EXPECT_TRUE(store().pageBox(0)->isEnabled());
  EXPECT_FALSE(store().pageBox(1)->isEnabled());
  const orvix::engine::GUI_window* window = store().getWindow();
  ASSERT_NE(window, nullptr);
  // Closing the store takes the inventory down with it, just as showing it brought the inventory
  // up.
  EXPECT_EQ(send(store(), orvix::engine::kEventClick, window->getCloseButton().get()), 2);
  EXPECT_FALSE(CDlgHomeItem::isShow());
  EXPECT_FALSE(CDlgItem::isShow());
}

TEST_F(HomeItemStoreTest, TheCellsShowTheNumbersAndLabelsOfTheirKindsOnPageZeroOnly) {
  // Same kind and same 7 uses as slot 2, but with a maximum of 1. Slot 2 therefore shows "7",
  // while this one shows no number and colours its right-top label green.
  zephrin::Item single = record(kCharges, 3, 1);
  single.setNumberOfUses(7);
  single.wCurrEndureMax = 1;
  homeSlot(0) = record(kPotion, 0, 12);
  homeSlot(1) = record(kSword, 1, 100);
  homeSlot(2) = record(kCharges, 2, 1);
  homeSlot(2).setNumberOfUses(7);
  homeSlot(3) = single;
  homeSlot(31) = record(kPotion, 31, 4);
  receiveHomeData();
  store().Show(true, false);
  orvix::engine::GUI_cell* grid = store().getCellGrid();
  ASSERT_NE(grid, nullptr);
  struct Case {
    int32_t cell;
    const char* number;  // "" for none shown
    const char* rightTop;
    bool green;
  } cases[] = {
      {0, "12", "", false}, {1, "", "STRING_STAR0", false}, {2, "7", "", false}, {3, "", "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    orvix::engine::GUI_cell_data* item = grid->getItemAt(c.cell);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->getLabelRB(), nullptr);
    // A cell without a number may hide the label or leave its caption empty; both count as none.
    const bool numbered =
        item->getLabelRB()->isShown() && !item->getLabelRB()->getCaption().empty();
    if (*c.number != '\0')
      EXPECT_EQ(item->getLabelRB()->getCaption(), c.number);
    else
      EXPECT_FALSE(numbered) << item->getLabelRB()->getCaption();
    ASSERT_NE(item->getLabelRT(), nullptr);
    const std::string label = item->getLabelRT()->getCaption();
    if (*c.rightTop != '\0')
      EXPECT_NE(label.find(c.rightTop), std::string::npos) << label;
    else
      EXPECT_TRUE(label.empty() || !item->getLabelRT()->isShown()) << label;
    int32_t r = 0, g = 0, b = 0, a = 0;
    item->getLabelRT()->getColor(&r, &g, &b, &a);
    EXPECT_EQ(r == 0 && g == 255 && b == 0, c.green) << r << "," << g << "," << b;
  }
  EXPECT_EQ(grid->getItemAt(4), nullptr);
  EXPECT_EQ(grid->getItemAt(1)->getLabelRT()->getCaption().empty(), false);

  // Slot 0 emptied by the server: its cell goes with the selection.
  EXPECT_EQ(send(store(), orvix::engine::kEventClick, grid, 0), 2);
  EXPECT_EQ(grid->getSelect(), 0);
  homeSlot(0).clear();
  // The cell is redrawn from the home's record, so the record has to be cleared before this call.
  // The selection must go too, or it would stay on a cell without an item.
  HomePortRefreshItemCell(0);
  EXPECT_EQ(grid->getItemAt(0), nullptr);
  EXPECT_EQ(grid->getSelect(), -1);
  EXPECT_EQ(send(store(), orvix::engine::kEventClick, grid, 0), 0) << "no item there";

  // Page 1 draws nothing, even for slot 31's record.
  EXPECT_EQ(send(store(), orvix::engine::kEventClick, store().pageBox(1)), 2);
  EXPECT_EQ(store().currentPage(), 1u);
  EXPECT_TRUE(store().pageBox(1)->isChecked());
  EXPECT_FALSE(store().pageBox(0)->isChecked());
  // Slot 31 would be cell 31 - 30 = 1 here. The same cell held the sword on page 0, so null also
  // shows that the old page was wiped.
  EXPECT_EQ(grid->getItemAt(1), nullptr);
  // Pages run from 0 to 2; a page outside them leaves the current one in place.
  store().showPage(3);
  EXPECT_EQ(store().currentPage(), 1u) << "no page 3";
}

TEST_F(HomeItemStoreTest, SlotsMapToCellsOfTheCurrentPageAndNoPageHasAFreeSlot) {
  receiveHomeData();
  store().Show(true, false);
  // The cell is slot - page * 30, and 255 when that falls outside 0 to 29. On page 2, slot 89
  // gives 89 - 60 = 29, while slot 59 gives -1 and so 255.
  struct Case {
    uint32_t page;
    int32_t slot;
    uint8_t cell;
  } cases[] = {{0, 0, 0},   {0, 29, 29}, {0, 30, 255}, {1, 30, 0},
               {1, 59, 29}, {2, 89, 29}, {2, 59, 255}, {0, -1, 255}};
  for (const Case& c : cases) {
    store().showPage(c.page);
    EXPECT_EQ(store().slotToPageCell(c.slot), c.cell) << c.page << " " << c.slot;
  }
  // No home slot was filled in this test, so -1 does not mean that a page is full.
  for (int32_t page : {-1, 0, 1, 2, 3}) EXPECT_EQ(store().findFreeSlot(page), -1) << page;
}

TEST_F(HomeItemStoreTest, TheTooltipAsksTheScriptsThenShowsTheHomeItem) {
  runScript(R"(
ItemManager.setHomeItemEnchantPrompt = function(slot)
  table.insert(calls, "homePrompt " .. slot)
end
)");
  homeSlot(2) = record(kPotion, 2, 5);
  receiveHomeData();
  store().Show(true, false);
  orvix::engine::SuPrompt content;
  // OnPrompt() gets no cell of its own, so the target has to be set before each call. An empty
  // slot ends the prompt before the script is asked, hence no call for cell 4.
  store().setPromptTarget(store().getCellGrid(), 2, 0);
  EXPECT_TRUE(store().OnPrompt(store().getCellGrid(), &content));
  EXPECT_EQ(takeCalls(), "homePrompt 2");
  store().setPromptTarget(store().getCellGrid(), 4, 0);
  EXPECT_FALSE(store().OnPrompt(store().getCellGrid(), &content)) << "an empty slot";
  EXPECT_EQ(takeCalls(), "");
}

TEST_F(HomeItemStoreTest, TheGamesDialogPointAsksTheStoresRows) {
  // Starts at -1 so that the 0 below is seen to be written by the call.
  int64_t answer = -1;
  EXPECT_TRUE(HomeItemDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 0) << "before the store exists";
  EXPECT_TRUE(HomeItemDialogCall("hide", 0, answer));
  // Asking or hiding through the call must not create the dialog as a side effect.
  EXPECT_FALSE(CDlgHomeItem::isCreated());
  receiveHomeData();
  store().Show(true, false);
  EXPECT_TRUE(HomeItemDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(HomeItemDialogCall("update", 0, answer));
  EXPECT_TRUE(HomeItemDialogCall("hide", 0, answer));
  EXPECT_FALSE(CDlgHomeItem::isShow());
  // The return value tells whether the call's name is known; the result itself comes back in
  // answer.
  EXPECT_FALSE(HomeItemDialogCall("reset", 0, answer));
}

}  // namespace
}  // namespace client::dialogs::test
