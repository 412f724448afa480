// The item cell grid without pointer input: the column rule, scrolled
// layouts and the scroll maximum, the scale that shrinks cells to nothing,
// the capped item count, setItem with the first free slot and recycled
// items, the corner labels with their colours and fonts, locks, selection
// with its frame, and the cool-down calls.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "cell_fixture.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "support/capture_appender.h"

namespace cell_grid_tests {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_cell_data;
using orvix::engine::GUI_cooldown;
using orvix::engine::GUI_scrollbar;
using orvix::test::CellTest;

using CellGrid = CellTest;

TEST_F(CellGrid, LayoutByGridCellAndSpacing) {
  struct Case {
    // The first line is what goes into the grid, the second what must come out. scroll counts
    // rows, first is a slot.
    int32_t width, height, cell, colSpacing, rowSpacing, count, scroll;
    int32_t columns, rows, first, scrollMax;
  };
  // Columns are width / (cell + gap), plus one if the rest holds a cell without its gap: 100 / 34
  // = 2, rest 32, gives 3. Rows follow the same rule with the height. The first slot is scroll
  // times columns, and the scroll maximum is the rows needed less the rows in view: 10 slots in 3
  // columns need 4 rows, less 2 gives 2.
  const std::vector<Case> cases = {
      // 100 / 35 = 2, the rest 30 holds one more cell without its gap.
      {100, 40, 30, 5, 0, 6, 0, 3, 1, 0, 1},
      {100, 40, 30, 4, 0, 6, 0, 3, 1, 0, 1},
      // A grid narrower than a cell still has one column.
      {20, 20, 30, 0, 0, 4, 0, 1, 1, 0, 3},
      // 10 slots, 3 columns, 2 rows, scrolled one row: slots 3 to 8.
      {90, 60, 30, 0, 0, 10, 1, 3, 2, 3, 2},
      // Row spacing: 70 / (30 + 6) = 1, the rest 34 holds one more row.
      {30, 70, 30, 0, 6, 5, 2, 1, 2, 2, 3},
      {64, 64, 32, 0, 0, 0, 0, 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " cell " +
                 std::to_string(c.cell));
    auto grid =
        makeGrid("grid", {0, 0, c.width, c.height}, c.cell, c.count, c.colSpacing, c.rowSpacing);
    auto* bar = dynamic_cast<GUI_scrollbar*>(grid->getScrollBar());
    ASSERT_NE(bar, nullptr);
    grid->updateLayout();
    grid->scrollTo(c.scroll, false);
    EXPECT_EQ(grid->getColCount(), c.columns);
    EXPECT_EQ(grid->getRowCount(), c.rows);
    EXPECT_EQ(grid->getFirstVisible(), c.first);
    EXPECT_EQ(bar->getMax(), c.scrollMax);
    const auto& cells = grid->getCellPositions();
    // The positions cover visible slots that exist, not the whole window: 5 slots from slot 2 on
    // leave 3, of which a window of 2 cells shows 2. With no slots the list is empty.
    const int32_t visible = std::min(c.count - c.first, c.columns * c.rows);
    ASSERT_EQ(static_cast<int32_t>(cells.size()), std::max(visible, 0));
    for (int32_t i = 0; i < visible; ++i) {
      // i counts from the first visible slot, so the first cell is at (0, 0) of the grid however
      // far it is scrolled.
      EXPECT_EQ(cells[i].first, (i % c.columns) * (c.cell + c.colSpacing));
      EXPECT_EQ(cells[i].second, (i / c.columns) * (c.cell + c.rowSpacing));
    }
    // Takes the grid out of the manager before the next row makes one of the same name in the same
    // place.
    manager_->destroyWidget(grid.get());
  }
}

TEST_F(CellGrid, ScaledCellsNeverDivideByZero) {
  auto grid = makeGrid("grid", {10, 10, 100, 100}, 10, 20);
  for (float scale : {0.0f, 0.05f}) {
    orvix::engine::SetGUIScale(scale);
    // 21 in the first pass and 26 in the second, so neither call repeats the count already set. At
    // 0.05 a cell of 10 pixels comes to 0.5, which is cut to 0 just as at scale 0.
    grid->setItemCount(21 + static_cast<int32_t>(scale * 100));
    EXPECT_EQ(grid->getCellWidth(), 0);
    // The pitch is one pixel, and the rest of 0 holds one more empty cell.
    EXPECT_EQ(grid->getColCount(), 101);
    EXPECT_EQ(grid->hitTest(5, 0), 5);
    // updateHover takes screen coordinates and hitTest the grid's own: with the grid at (10, 10),
    // the screen point (15, 10) is (5, 0) inside it and so slot 5 again.
    grid->updateHover(true, 15, 10);
    EXPECT_EQ(grid->getHoverSlot(), 5);
  }
  // The scale enlarges the cells and not the grid's rectangle: 20 becomes 40, and 100 / 40 leaves
  // 2 columns. (40, 41) is then column 1 of row 1, slot 1 * 2 + 1 = 3, and x 101 is past the
  // grid's width.
  orvix::engine::SetGUIScale(2.0f);
  grid->setItemSize(20, 20);
  EXPECT_EQ(grid->getCellWidth(), 40);
  EXPECT_EQ(grid->getColCount(), 2);
  EXPECT_EQ(grid->hitTest(40, 41), 3);
  EXPECT_EQ(grid->hitTest(101, 0), -1);
}

TEST_F(CellGrid, ItemCountIsCappedAndFreeSlotsFoundFromTheItems) {
  // Has to exist before the count is set, since it can only catch messages logged while it lives.
  orvix::test::CaptureAppender log;
  auto grid = makeGrid("grid", {0, 0, 64, 64}, 32, 4);
  grid->setItemCount(std::numeric_limits<int32_t>::max());
  // With 65535 slots the highest is 65534, which fits the 16 bits a drop event gives each of its
  // two slots.
  EXPECT_EQ(grid->getItemCount(), GUI_cell::kMaxItemCount);
  EXPECT_TRUE(log.contains("count 2147483647 cut to 65535"));
  // A negative count is passed over and does not empty the grid.
  grid->setItemCount(-5);
  EXPECT_EQ(grid->getItemCount(), GUI_cell::kMaxItemCount);
  for (int32_t slot : {0, 1, 2, 4}) ASSERT_TRUE(put(grid.get(), slot));
  // Slot -1 asks for the first free slot. 0, 1 and 2 are taken, so it is 3, the gap before 4. The
  // texture reads grid_-1 because put names it after the slot asked for; the item itself knows its
  // real slot.
  ASSERT_TRUE(put(grid.get(), -1));
  EXPECT_EQ(itemsOf(grid.get()), "0:grid_0 1:grid_1 2:grid_2 3:grid_-1 4:grid_4 ");
  EXPECT_EQ(grid->getItemAt(3)->getSlot(), 3);
}

TEST_F(CellGrid, SetItemFillsFreeSlotsAndReusesRemovedItems) {
  auto grid = makeGrid("grid", {0, 0, 96, 32}, 32, 3);
  ASSERT_TRUE(put(grid.get(), 0));
  ASSERT_TRUE(put(grid.get(), 2));
  ASSERT_TRUE(put(grid.get(), -1));
  EXPECT_NE(grid->getItemAt(1), nullptr);
  EXPECT_FALSE(put(grid.get(), -1)) << "a full grid has no free slot";
  // The plain pointer stays usable after the removal because the grid keeps removed items for
  // reuse.
  GUI_cell_data* removed = grid->getItemAt(1);
  EXPECT_TRUE(grid->removeItem(1));
  EXPECT_FALSE(grid->removeItem(1));
  EXPECT_FALSE(removed->isShown());
  EXPECT_EQ(grid->recycledCount(), 1u);
  // Counted after the removal: an item made anew for slot 7 would raise the number, a recycled one
  // leaves it as it is.
  const size_t live = factory_->GetLiveObjectCount();
  ASSERT_TRUE(put(grid.get(), 7));
  EXPECT_EQ(factory_->GetLiveObjectCount(), live) << "the removed item is reused";
  EXPECT_EQ(grid->recycledCount(), 0u);
  // Slot 7 lies at or above the count: stored, hidden, not answered.
  EXPECT_EQ(grid->getItemAt(7), nullptr);
  EXPECT_EQ(grid->items().at(7).get(), removed);
  EXPECT_FALSE(removed->isShown());
  grid->setItemCount(9);
  // The vector is a temporary, so the pointer is good for the length of the call only. With 3
  // columns slot 7 is column 1 of row 2, which puts it at (32, 64); the new height brings that row
  // into view.
  grid->setRect(std::vector<int32_t>{0, 0, 96, 96}.data());
  EXPECT_EQ(grid->getItemAt(7), removed);
  EXPECT_TRUE(removed->isShown());
  EXPECT_EQ(removed->getX(), 32);
  EXPECT_EQ(removed->getY(), 64);
  grid->clearItems();
  EXPECT_TRUE(grid->items().empty());
  // The items of slots 0, 2 and 7. Clearing reaches the stored items as well as those in view.
  EXPECT_EQ(grid->recycledCount(), 3u);
  auto empty = makeGrid("empty", {0, 100, 32, 32}, 32, 0);
  EXPECT_FALSE(put(empty.get(), -1)) << "a grid of no slots";
}

TEST_F(CellGrid, ItemsSitInsideTheirCellsAndShowTheirCount) {
  auto grid = makeGrid("grid", {0, 0, 80, 40}, 40, 2);
  grid->setFrameWidth(2);
  grid->setFrameHeight(3);
  ASSERT_TRUE(put(grid.get(), 1, 0, false));
  GUI_cell_data* item = grid->getItemAt(1);
  // Slot 1 starts at x 40. The frame takes 2 pixels left and right and 3 above and below: x 40 +
  // 2, y 3, width 40 - 4, height 40 - 6.
  EXPECT_EQ((std::vector<int32_t>{item->getX(), item->getY(), item->getWidth(), item->getHeight()}),
            (std::vector<int32_t>{42, 3, 36, 34}));
  EXPECT_EQ(item->getImageName(), "grid_1");
  EXPECT_EQ(item->getImageRect(0)[2], 32.0f);
  ASSERT_NE(item->getLabelRB(), nullptr);
  EXPECT_EQ(item->getLabelRB()->getCaption(), "0");
  EXPECT_FALSE(item->getLabelRB()->isShown()) << "the grid hides the count";
  // Setting a taken slot changes the item that is there, so the pointer from above still serves
  // for the checks.
  ASSERT_TRUE(put(grid.get(), 1, 12, true));
  EXPECT_EQ(item->getLabelRB()->getCaption(), "12");
  EXPECT_TRUE(item->getLabelRB()->isShown());
  // The item's children follow its size.
  grid->setFrameWidth(0);
  grid->setFrameHeight(0);
  // The rectangle is the old one; the call is there to lay the grid out again with the new frame.
  // The item is now 40 wide, and its label keeps 2 pixels free on each side, hence 36.
  grid->setRect(std::vector<int32_t>{0, 0, 80, 40}.data());
  EXPECT_EQ(item->getLabelRB()->getY(), 30);
  EXPECT_EQ(item->getLabelRB()->getWidth(), 36);
  EXPECT_EQ(item->getLabelRT()->getY(), 2);
  // Lock and highlight pictures come from the grid's style, the item's own
  // picture never from a style.
  EXPECT_EQ(item->getLockImage()->getImageName(), "gui/cells.png");
  EXPECT_EQ(item->getLockImage()->getImageRect(0)[0], 64.0f);
  EXPECT_EQ(item->getHighlight()->getImageRect(0)[0], 96.0f);
  EXPECT_FALSE(item->getHighlight()->isShown());
  // An item takes no style of its own, not even that of its grid: it stays on the null style.
  item->setStyle("items");
  EXPECT_EQ(item->getStyle(), &orvix::engine::GUIStyleMgr::instance().nullStyle());
  EXPECT_EQ(item->getDragData(), 0);
}

TEST_F(CellGrid, CornerLabelsColoursAndFonts) {
  auto grid = makeGrid("grid", {0, 0, 64, 32}, 32, 2);
  ASSERT_TRUE(put(grid.get(), 0));
  ASSERT_TRUE(put(grid.get(), 1));
  // The top left label belongs to the grid and not to the item. It is made with the first text for
  // its slot and placed 2 pixels into the cell: x 32 + 2, width 32 - 4.
  grid->setItemTextLT(1, "7");
  orvix::engine::Widget* lt = grid->getLabelLT(1);
  ASSERT_NE(lt, nullptr);
  EXPECT_EQ((std::vector<int32_t>{lt->getX(), lt->getY(), lt->getWidth(), lt->getHeight()}),
            (std::vector<int32_t>{34, 2, 28, 10}));
  EXPECT_EQ(lt->getWindowZ(), 6);
  EXPECT_EQ(lt->getCapAlignH(), 0);
  EXPECT_EQ(lt->getFont(), "celllabelLT");
  EXPECT_EQ(lt->getState(), orvix::engine::kStateDisabled);
  // An emptied label is hidden and not destroyed, so lt stays valid and the next text shows in the
  // same widget.
  grid->setItemTextLT(1, "");
  EXPECT_FALSE(lt->isShown());
  grid->setItemTextLT(1, "8");
  EXPECT_TRUE(lt->isShown());
  EXPECT_EQ(lt->getCaption(), "8");
  grid->setItemTextLT(0, nullptr);
  EXPECT_EQ(grid->getLabelLT(0), nullptr) << "no text makes no label";
  // A slot below 0 indexes no cell: its label waits unplaced.
  grid->setItemTextLT(-5, "x");
  ASSERT_NE(grid->getLabelLT(-5), nullptr);
  EXPECT_EQ(grid->getLabelLT(-5)->getWidth(), 0);
  grid->setSelect(-7);
  EXPECT_FALSE(grid->getSelectionFrame()->isShown());
  drain();

  const int32_t red[4] = {255, 0, 0, 255};
  // Slot -1 sets the colour for the items there now and keeps it as the default for later ones,
  // while a slot number, as with the outline colour below, reaches that one item.
  grid->setItemColor(GUI_cell::kCornerRT, red, -1);
  int32_t r, g, b, a;
  for (int32_t slot : {0, 1}) {
    grid->getItemAt(slot)->getLabelRT()->getColor(&r, &g, &b, &a);
    EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{255, 0, 0, 255}));
  }
  ASSERT_TRUE(put(grid.get(), 0));
  grid->getItemAt(0)->getLabelRT()->getColor(&r, &g, &b, &a);
  EXPECT_EQ(g, 0) << "an item set later takes the default";
  const int32_t blue[4] = {0, 0, 255, 128};
  grid->setItemOutlineColor(GUI_cell::kCornerRB, blue, 1);
  grid->getItemAt(1)->getLabelRB()->getOutlineColor(&r, &g, &b, &a);
  EXPECT_EQ(b, 255);
  // Slot 0 must keep its outline, since the colour was given to slot 1 alone.
  grid->getItemAt(0)->getLabelRB()->getOutlineColor(&r, &g, &b, &a);
  EXPECT_EQ(b, 0);
  grid->setItemColor(GUI_cell::kCornerLT, blue, 5);  // no label there: nothing
  grid->setItemColor(GUI_cell::kCornerLT, blue, 1);
  lt->getColor(&r, &g, &b, &a);
  EXPECT_EQ(b, 255);
  grid->setLabelFont(GUI_cell::kCornerRB, "big");
  EXPECT_EQ(grid->getItemAt(0)->getLabelRB()->getFont(), "big");
  grid->setItemTextRT(1, "x");
  EXPECT_TRUE(grid->getItemAt(1)->getLabelRT()->isShown());
  // For the labels of items, -1 does not mean every slot; like slot 2, which is past the count, it
  // is passed over.
  grid->setItemTextRT(-1, "x");
  grid->setItemTextRB(2, "x");  // out of range: nothing
  grid->setItemTextRT(1, "");
  EXPECT_FALSE(grid->getItemAt(1)->getLabelRT()->isShown());
}

TEST_F(CellGrid, LocksKeepTheirDragPermission) {
  auto grid = makeGrid("grid", {0, 0, 96, 32}, 32, 3);
  for (int32_t slot : {0, 1}) ASSERT_TRUE(put(grid.get(), slot));
  // The second argument says whether the locked item may still be dragged. The lock with false
  // forbids it, and lockAll(true) below locks an item that can be dragged.
  grid->lockItem(1, false);
  EXPECT_TRUE(grid->isLocked(1));
  EXPECT_TRUE(grid->getItemAt(1)->getLockImage()->isShown());
  EXPECT_FALSE(grid->getItemAt(1)->canDrag());
  // An empty or negative slot gets no lock entry, so an item put there later would not start out
  // locked by this call.
  grid->lockItem(2, false);  // empty slot
  grid->lockItem(-1, false);
  EXPECT_FALSE(grid->isLocked(2));
  EXPECT_FALSE(grid->isLocked(-1));
  // Setting the slot again keeps the lock entry but not its look.
  ASSERT_TRUE(put(grid.get(), 1));
  EXPECT_TRUE(grid->isLocked(1));
  EXPECT_FALSE(grid->getItemAt(1)->getLockImage()->isShown());
  // The drag permission sits on the item and is reset with it, although isLocked still answers
  // true from the grid's entry.
  EXPECT_TRUE(grid->getItemAt(1)->canDrag());
  grid->lockAll(true);
  EXPECT_TRUE(grid->isLocked(0));
  EXPECT_TRUE(grid->getItemAt(0)->canDrag());
  // The grid's own setting outranks the permission given with a lock: both must allow the drag.
  grid->setCanDrag(false);
  EXPECT_FALSE(grid->getItemAt(0)->canDrag());
  grid->unlockAll();
  EXPECT_FALSE(grid->isLocked(0));
  EXPECT_FALSE(grid->isLocked(1));
  EXPECT_FALSE(grid->getItemAt(1)->getLockImage()->isShown());
  // Shows the lock picture alone. No entry is made, so the slot does not count as locked.
  grid->showLockOverlay(0);
  EXPECT_TRUE(grid->getItemAt(0)->getLockImage()->isShown());
  EXPECT_FALSE(grid->isLocked(0));
}

TEST_F(CellGrid, AShadeDarkensOneItemUnderItsLockUntilTheSlotIsSetAgain) {
  auto grid = makeGrid("grid", {0, 0, 96, 32}, 32, 3);
  for (int32_t slot : {0, 1}) ASSERT_TRUE(put(grid.get(), slot));
  orvix::engine::Widget* shade = grid->getItemAt(1)->getShade();
  ASSERT_NE(shade, nullptr);
  EXPECT_FALSE(shade->isShown()) << "a new item is not shaded";
  // The item's own picture in translucent black over the whole item, in
  // the lock sign's layer.
  EXPECT_EQ(shade->getImageName(), "grid_1");
  EXPECT_EQ(shade->getImageRect(0)[2], 32.0f);
  int32_t colour[4] = {};
  // Alpha 160 of 255 lets a good third of the picture through, so the item stays recognisable.
  ASSERT_TRUE(shade->getWidgetColor(0, colour));
  EXPECT_EQ((std::vector<int32_t>{colour[0], colour[1], colour[2], colour[3]}),
            (std::vector<int32_t>{0, 0, 0, 160}));
  EXPECT_EQ(shade->getWidth(), grid->getItemAt(1)->getWidth());
  EXPECT_EQ(shade->getWindowZ(), grid->getItemAt(1)->getLockImage()->getWindowZ());
  EXPECT_FALSE(shade->isEnabled()) << "the shade takes no input";

  grid->showShade(1);
  EXPECT_TRUE(shade->isShown());
  EXPECT_FALSE(grid->getItemAt(0)->getShade()->isShown()) << "only the slot asked";
  EXPECT_FALSE(grid->isLocked(1)) << "a shade is no lock";
  EXPECT_TRUE(grid->getItemAt(1)->canDrag());
  // Locking and unlocking in turn leave the shade as it was; only hideShade or setting the slot
  // again takes it off.
  grid->lockItem(1, false);
  EXPECT_TRUE(shade->isShown()) << "the lock shows over the shade";
  grid->unlockItem(1);
  EXPECT_TRUE(shade->isShown());
  grid->hideShade(1);
  EXPECT_FALSE(shade->isShown());
  // An empty, a negative and a too high slot are each passed over, and no item is made for the
  // shade.
  grid->showShade(2);  // empty slot
  grid->showShade(-1);
  grid->hideShade(7);
  EXPECT_EQ(grid->getItemAt(2), nullptr);
  // Setting the slot again clears the shade, as it clears the lock sign;
  // a recycled item comes back without it.
  grid->showShade(1);
  ASSERT_TRUE(put(grid.get(), 1));
  EXPECT_FALSE(grid->getItemAt(1)->getShade()->isShown());
  EXPECT_EQ(grid->getItemAt(1)->getShade()->getImageName(), "grid_1");
  // Removed while shaded, the item from slot 0 is the one that comes back in slot 2, so a shade
  // left on would show there.
  grid->showShade(0);
  ASSERT_TRUE(grid->removeItem(0));
  ASSERT_TRUE(put(grid.get(), 2));
  EXPECT_FALSE(grid->getItemAt(2)->getShade()->isShown());
  EXPECT_EQ(grid->getItemAt(2)->getShade()->getImageName(), "grid_2")
      << "a recycled item's shade takes the new picture";
}

TEST_F(CellGrid, SelectionEventsCoalesceAndMoveTheFrame) {
  // Two columns and one row show slots 0 and 1 of six, so slot 4 can be selected without being in
  // view.
  auto grid = makeGrid("grid", {0, 0, 64, 32}, 32, 6);
  orvix::engine::Widget* frame = grid->getSelectionFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getImageRect(0)[0], 32.0f) << "the style's select picture";
  grid->setSelect(4);
  grid->setSelect(4);
  EXPECT_FALSE(frame->isShown()) << "slot 4 is not in the visible range";
  grid->setSelect(1);
  EXPECT_TRUE(frame->isShown());
  EXPECT_EQ(frame->getX(), 32);
  // Three calls leave one event. It holds the newest slot and the one selected before it, 1 and 4;
  // the step from -1 to 4 is gone.
  EXPECT_EQ(eventText(), "15(1,4)@grid ") << "one event per widget stays queued";
  grid->setShowSelect(false);
  EXPECT_FALSE(frame->isShown());
  grid->setShowSelect(true);
  grid->setSelect(-1);
  EXPECT_FALSE(frame->isShown());
  // The old slot in the event is still 1, so switching the frame off and on did not touch the
  // selection.
  EXPECT_EQ(eventText(), "15(-1,1)@grid ");
}

TEST_F(CellGrid, CooldownStartAdvanceAndHide) {
  auto grid = makeGrid("grid", {0, 0, 64, 32}, 32, 2);
  ASSERT_TRUE(put(grid.get(), 0));
  // The arguments are the slot, the total and the time already elapsed. A total of 0 asks for
  // hiding, and with no overlay made yet none is created for it.
  grid->cooldownStart(0, 0.0f, 0.0f);
  EXPECT_EQ(grid->getItemAt(0)->existingCooldown(), nullptr) << "nothing to hide yet";
  grid->cooldownStart(0, 5.0f, 0.0f);
  GUI_cooldown* cooldown = grid->getItemAt(0)->existingCooldown();
  ASSERT_NE(cooldown, nullptr);
  EXPECT_TRUE(cooldown->isShown());
  EXPECT_EQ(cooldown->getWindowZ(), 4);
  EXPECT_EQ(cooldown->getState(), orvix::engine::kStateNormal);
  EXPECT_FALSE(cooldown->isEnabled());
  for (float expected : {1.0f, 2.0f, 3.0f, 4.0f}) {
    cooldown->update(1.0f);
    EXPECT_EQ(cooldown->getElapsed(), expected);
    EXPECT_TRUE(cooldown->isShown());
  }
  // The fifth second brings the elapsed time up to the total of 5, which hides the overlay;
  // reaching the total is enough.
  cooldown->update(1.0f);
  EXPECT_FALSE(cooldown->isShown());
  cooldown->start(5.0f, 4.5f);
  cooldown->update(1.0f);
  // 4.5 + 1.0 goes past the total and is kept as it is, not cut to 5.
  EXPECT_EQ(cooldown->getElapsed(), 5.5f);
  EXPECT_FALSE(cooldown->isShown());
  // Started past its total, the overlay neither counts on nor hides: update leaves 6.0 alone.
  cooldown->start(5.0f, 6.0f);
  cooldown->update(1.0f);
  EXPECT_EQ(cooldown->getElapsed(), 6.0f);
  EXPECT_TRUE(cooldown->isShown());
  // A total that is not a positive number, straight to the overlay too.
  for (float total : {0.0f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity()}) {
    // A good start first, so there is something to hide and a total to keep: the refused total
    // must leave 5.0 in place.
    cooldown->start(5.0f, 0.0f);
    cooldown->start(total, 0.0f);
    EXPECT_FALSE(cooldown->isShown());
    EXPECT_EQ(cooldown->getTotal(), 5.0f);
    // Shown again by hand, because the overlay is already hidden and the call through the grid
    // would otherwise prove nothing.
    cooldown->setVisible(true);
    grid->cooldownStart(0, total, 0.0f);
    EXPECT_FALSE(cooldown->isShown());
  }
  // Ending one slot and clearing them all both hide the overlay and keep the object, so the next
  // start uses it again.
  grid->cooldownStart(0, 3.0f, 1.0f);
  grid->cooldownEnd(0);
  EXPECT_FALSE(cooldown->isShown());
  grid->cooldownStart(0, 3.0f, 1.0f);
  grid->cooldownClearAll();
  EXPECT_FALSE(cooldown->isShown());
  ASSERT_TRUE(put(grid.get(), 0));
  EXPECT_EQ(grid->getItemAt(0)->existingCooldown(), cooldown) << "kept across setItem, hidden";
}

TEST_F(CellGrid, BadgeIsMadeOnceAndHiddenWithoutTexture) {
  auto grid = makeGrid("grid", {0, 0, 64, 32}, 32, 2);
  ASSERT_TRUE(put(grid.get(), 0));
  GUI_cell_data* item = grid->getItemAt(0);
  const int32_t source[4] = {0, 0, 8, 8};
  const int32_t place[4] = {20, 20, 8, 8};
  // Without a texture the badge is still made, but hidden, so getBadge answers after the first
  // call and the later texture only has to show it.
  item->setBadge(nullptr, source, place);
  ASSERT_NE(item->getBadge(), nullptr);
  EXPECT_FALSE(item->getBadge()->isShown());
  item->setBadge("kind", source, place);
  EXPECT_TRUE(item->getBadge()->isShown());
  EXPECT_EQ(item->getBadge()->getImageName(), "kind");
  // The item is at the left edge of the grid, so the place given for the badge is also its x.
  EXPECT_EQ(item->getBadge()->getX(), 20);
}

}  // namespace cell_grid_tests
