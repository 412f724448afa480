// The drag and drop of cell items through the manager's input routing:
// press, move and release timelines on the test clock against the events
// in order, the 300 ms drag delay, the 500 ms double click that keeps its
// click time, drops on locked slots, on grids that refuse drops and on
// nothing, the hover frame while dragging, and the wheel.
#include <functional>
#include <string>
#include <vector>

#include "cell_fixture.h"
#include "orvix/engine/gui/gui_scrollbar.h"

namespace cell_drag_tests {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_cell_data;
using orvix::engine::kButtonLeft;
using orvix::engine::kButtonRight;
using orvix::engine::PackPosition;
using orvix::test::CellTest;

class CellDrag : public CellTest {
 public:
  void SetUp() override {
    CellTest::SetUp();
    // Both grids have slots 0 to 2 at x 0, 32 and 64, A at y 0 to 31 and B at y 100 to 131. So
    // (40, 10) is A's slot 1 and (80, 110) B's slot 2. A's slot 2 stays empty for the clicks on no
    // item.
    gridA_ = makeGrid("A", {0, 0, 96, 32}, 32, 3);
    gridB_ = makeGrid("B", {0, 100, 96, 32}, 32, 3);
    for (int32_t slot : {0, 1}) ASSERT_TRUE(put(gridA_.get(), slot));
    // The lock cases need an item here, since lockItem passes over an empty slot.
    ASSERT_TRUE(put(gridB_.get(), 1));
    // Drops the events of the setup, so that a test reads just those of its own input.
    drain();
  }

  void TearDown() override {
    // The references go before the base class tears the toolkit down; as members they would
    // otherwise live on until the fixture is destroyed.
    gridA_.reset();
    gridB_.reset();
    CellTest::TearDown();
  }

  // The events other than enter and leave as "type(data1,data2)@widget";
  // positions are written as x:y.
  std::string protocol() {
    std::string out;
    for (const orvix::test::SeenEvent& event : drain()) {
      if (event.type == orvix::engine::kEventMouseEnter ||
          event.type == orvix::engine::kEventMouseLeave)
        continue;
      // A plain value is printed signed, so that the slot of a press on no item, stored as
      // 0xFFFFFFFF, reads as -1.
      auto word = [](uint32_t value, bool position) {
        if (position)
          return std::to_string(orvix::engine::PositionX(value)) + ":" +
                 std::to_string(orvix::engine::PositionY(value));
        return std::to_string(static_cast<int32_t>(value));
      };
      // Which data word holds a position depends on the type: data1 for a drag released on
      // nothing, neither for a drag start, a selection or a drop, and data2 for the rest.
      const bool positionFirst = event.type == orvix::engine::kEventDragNowhere;
      const bool positionSecond = !positionFirst && event.type != orvix::engine::kEventDragStart &&
                                  event.type != orvix::engine::kEventSelection &&
                                  event.type != orvix::engine::kEventDrop;
      std::string data2 = word(event.data2, positionSecond);
      // A drop packs two slots into data2, the target in the high 16 bits and the source in the
      // low ones: "2<<16|1" is an item from slot 1 let go over slot 2.
      if (event.type == orvix::engine::kEventDrop)
        data2 = std::to_string(event.data2 >> 16) + "<<16|" + std::to_string(event.data2 & 0xFFFF);
      std::string data1 = word(event.data1, positionFirst);
      // data1 of a drop is the serial of the source grid. The expected texts cannot know serials,
      // so they are turned into the grid letters.
      if (event.type == orvix::engine::kEventDrop)
        data1 = event.data1 == gridA_->getSerial()   ? "A"
                : event.data1 == gridB_->getSerial() ? "B"
                                                     : data1;
      out += std::to_string(event.type) + "(" + data1 + "," + data2 + ")@" + event.widget + " ";
    }
    return out;
  }

  GridRef gridA_, gridB_;
};

TEST_F(CellDrag, TimelinesGiveEventsInOrder) {
  struct Step {
    // For w, x is the wait in milliseconds and the other fields are unused. For m, buttons is the
    // mask of all buttons held, not the one that changed.
    char what;  // d down, m move, u up, w wait
    int32_t x, y;
    uint32_t buttons;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::string events;
  };
  // The pair with 300 and 301 ms sets the limit: the wait must be longer than 300 ms. Leaving the
  // item needs no wait, as in the drop on grid B, where (80, 110) is slot 80 / 32 = 2. A release
  // beside B at x 150 counts as nothing and gives event 12 with the position in data1.
  const std::vector<Case> cases = {
      {"a click selects",
       {{'d', 10, 10, kButtonLeft}, {'u', 10, 10, kButtonLeft}},
       "11(0,10:10)@A 3(0,10:10)@A 15(0,-1)@A "},
      {"a right click",
       {{'d', 40, 10, kButtonRight}, {'u', 40, 10, kButtonRight}},
       "10(1,40:10)@A 4(1,40:10)@A 15(1,-1)@A "},
      {"moving within the item for 300 ms starts no drag",
       {{'d', 10, 10, kButtonLeft},
        {'w', 300, 0, 0},
        {'m', 12, 12, kButtonLeft},
        {'u', 12, 12, kButtonLeft}},
       "11(0,10:10)@A 3(0,12:12)@A 15(0,-1)@A "},
      {"a move past 300 ms starts the drag; released on nothing",
       {{'d', 10, 10, kButtonLeft},
        {'w', 301, 0, 0},
        {'m', 11, 10, kButtonLeft},
        {'m', 200, 200, kButtonLeft},
        {'u', 200, 200, kButtonLeft}},
       "11(0,10:10)@A 7(0,0)@A 8(0,200:200)@A 12(200:200,0)@A 15(0,-1)@A "},
      {"leaving the item starts the drag at once; dropped on grid B",
       {{'d', 40, 10, kButtonLeft}, {'m', 80, 110, kButtonLeft}, {'u', 80, 110, kButtonLeft}},
       "11(1,40:10)@A 7(1,0)@A 8(1,80:110)@A 6(A,2<<16|1)@B 15(1,-1)@A "},
      {"a drop on the grid itself",
       {{'d', 40, 10, kButtonLeft}, {'m', 70, 10, kButtonLeft}, {'u', 70, 10, kButtonLeft}},
       "11(1,40:10)@A 7(1,0)@A 8(1,70:10)@A 6(A,2<<16|1)@A 15(1,-1)@A "},
      {"moves with other buttons are ignored",
       {{'d', 10, 10, kButtonLeft},
        {'m', 200, 200, kButtonLeft | kButtonRight},
        {'u', 10, 10, kButtonLeft}},
       "11(0,10:10)@A 3(0,10:10)@A 15(0,-1)@A "},
      {"released beside grid B",
       {{'d', 10, 10, kButtonLeft}, {'m', 150, 110, kButtonLeft}, {'u', 150, 110, kButtonLeft}},
       "11(0,10:10)@A 7(0,0)@A 8(0,150:110)@A 12(150:110,0)@A 15(0,-1)@A "},
      {"an empty slot is no item",
       {{'d', 70, 10, kButtonLeft}, {'u', 70, 10, kButtonLeft}},
       "0(1,70:10)@A 11(-1,70:10)@A 3(-1,70:10)@A "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Far longer than the 500 ms of a double click, so the first click of a case never pairs with
    // the last one of the case before.
    clock_.advance(10000);
    for (const Step& step : c.steps) {
      switch (step.what) {
        case 'd': manager_->inputButtonDown(step.buttons, step.x, step.y); break;
        case 'm': manager_->inputMouseMove(step.buttons, step.x, step.y); break;
        case 'u': manager_->inputButtonUp(step.buttons, step.x, step.y); break;
        default: clock_.advance(static_cast<uint32_t>(step.x)); break;
      }
    }
    EXPECT_EQ(protocol(), c.events);
    // Whatever way the press ended, the release must have given the capture back, or the next case
    // would send its input to the old item.
    EXPECT_EQ(manager_->getCapture(), nullptr);
    // A selection event carries the new slot and the old one. Clearing the selection keeps the old
    // one at -1 in each case, and the drain takes away the event that the clearing itself queues.
    gridA_->setSelect(-1);
    drain();
  }
}

TEST_F(CellDrag, DraggedItemFollowsThePointerInTheTopLayer) {
  GUI_cell_data* item = gridA_->getItemAt(1);
  const std::vector<int32_t> home = {item->getX(), item->getY(), item->getWidth(),
                                     item->getHeight()};
  manager_->inputButtonDown(kButtonLeft, 40, 10);
  // The pressed item takes the capture, not its grid, so moves over grid B still go to the item.
  EXPECT_EQ(manager_->getCapture(), item);
  manager_->inputMouseMove(kButtonLeft, 50, 115);
  EXPECT_TRUE(item->isDragging());
  EXPECT_EQ(item->getWindowZ(), 6);
  // Pressed 8 pixels into the item: it keeps that offset under the pointer.
  EXPECT_EQ(item->getX(), 50 - 8);
  EXPECT_EQ(item->getY(), 115 - 10);
  // x 50 lies in the second cell, 50 / 32 = 1. Grid B marks the slot although the capture is held
  // by an item of grid A.
  EXPECT_EQ(gridB_->getHoverSlot(), 1) << "grid B shows where the item would land";
  ASSERT_NE(gridB_->getHoverFrame(), nullptr);
  EXPECT_TRUE(gridB_->getHoverFrame()->isShown());
  manager_->inputMouseMove(kButtonLeft, 250, 200);
  EXPECT_EQ(gridB_->getHoverSlot(), -1);
  EXPECT_FALSE(gridB_->getHoverFrame()->isShown());
  manager_->inputButtonUp(kButtonLeft, 250, 200);
  EXPECT_FALSE(item->isDragging());
  // The layer and the place both have to come back; an item left in layer 6 would go on covering
  // its neighbours.
  EXPECT_EQ(item->getWindowZ(), 3);
  EXPECT_EQ((std::vector<int32_t>{item->getX(), item->getY(), item->getWidth(), item->getHeight()}),
            home);
  EXPECT_EQ(gridA_->getItemAt(1), item) << "the grid moves nothing by itself";
}

TEST_F(CellDrag, DoubleClicksKeepTheirClickTime) {
  struct Case {
    std::vector<uint32_t> gaps;  // before each further click
    std::vector<uint32_t> clicks;
  };
  // The limit is exclusive: 499 ms after a click makes a double click, 500 ms does not. A double
  // click leaves the stored click time alone, so with gaps 400 and 50 the third click is 450 ms
  // after the first and counts as double again, while with 400 and 400 it is 800 ms after it and
  // starts anew.
  const std::vector<Case> cases = {
      {{400}, {3, 5}},        {{499}, {3, 5}},         {{500}, {3, 3}},
      {{400, 50}, {3, 5, 5}}, {{400, 400}, {3, 5, 3}},
  };
  for (const Case& c : cases) {
    clock_.advance(10000);
    std::vector<uint32_t> clicks;
    auto clickOnce = [&] {
      click(10, 10);
      // protocolTypes empties the queue, so presses and selections are dropped here and cannot
      // leak into the next click.
      for (uint32_t type : protocolTypes())
        if (type == 3 || type == 5) clicks.push_back(type);
    };
    clickOnce();
    for (uint32_t gap : c.gaps) {
      clock_.advance(gap);
      clickOnce();
    }
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(CellDrag, LockedSlotsAndRefusingGridsSwallowDrops) {
  struct Case {
    const char* name;
    std::function<void(GUI_cell*)> prepare;
    std::string events;
  };
  // Each drag runs from A's slot 0 to B's slot 1. A refused drop gives neither 6 nor 12: the
  // pointer is over a grid, so the release is not on nothing. With manual selection the drop still
  // arrives, and just the selection event 15 is missing.
  const std::vector<Case> cases = {
      {"locked, no drag permission", [](GUI_cell* b) { b->lockItem(1, false); },
       "11(0,10:10)@A 7(0,0)@A 8(0,40:110)@A 15(0,-1)@A "},
      {"locked with drag permission", [](GUI_cell* b) { b->lockItem(1, true); },
       "11(0,10:10)@A 7(0,0)@A 8(0,40:110)@A 6(A,1<<16|0)@B 15(0,-1)@A "},
      {"a grid that takes no drops", [](GUI_cell* b) { b->setAcceptDrag(false); },
       "11(0,10:10)@A 7(0,0)@A 8(0,40:110)@A 15(0,-1)@A "},
      {"manual selection on the source", [this](GUI_cell*) { gridA_->setManualSelect(true); },
       "11(0,10:10)@A 7(0,0)@A 8(0,40:110)@A 6(A,1<<16|0)@B "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare(gridB_.get());
    clock_.advance(10000);
    manager_->inputButtonDown(kButtonLeft, 10, 10);
    manager_->inputMouseMove(kButtonLeft, 40, 110);
    manager_->inputButtonUp(kButtonLeft, 40, 110);
    EXPECT_EQ(protocol(), c.events);
    // The grids are shared by all cases, so each setting that a prepare step may have changed is
    // put back.
    gridB_->unlockAll();
    gridB_->setAcceptDrag(true);
    gridA_->setManualSelect(false);
    gridA_->setSelect(-1);
    drain();
  }
}

TEST_F(CellDrag, ItemsWithoutDragPermissionOnlyClick) {
  gridA_->setCanDrag(false);
  manager_->inputButtonDown(kButtonLeft, 10, 10);
  clock_.advance(1000);
  manager_->inputMouseMove(kButtonLeft, 40, 110);
  EXPECT_FALSE(gridA_->getItemAt(0)->isDragging());
  manager_->inputButtonUp(kButtonLeft, 40, 110);
  // Neither the long wait nor leaving the item starts a drag. The press keeps its hold on the
  // item, so a release over grid B still clicks slot 0 of grid A, with the position of the
  // release.
  EXPECT_EQ(protocol(), "11(0,10:10)@A 3(0,40:110)@A 15(0,-1)@A ");
}

// A removed item is hidden and kept for reuse. If it still held the capture, input would go to an
// item that is in no slot; clearItems has to let go in the same way.
TEST_F(CellDrag, RemovingThePressedItemReleasesTheCapture) {
  manager_->inputButtonDown(kButtonLeft, 10, 10);
  ASSERT_EQ(manager_->getCapture(), gridA_->getItemAt(0));
  EXPECT_TRUE(gridA_->removeItem(0));
  EXPECT_EQ(manager_->getCapture(), nullptr);
  manager_->inputButtonDown(kButtonLeft, 40, 10);
  gridA_->clearItems();
  EXPECT_EQ(manager_->getCapture(), nullptr);
}

TEST_F(CellDrag, AnItemTakenAwayWhileDraggedEndsItsDrag) {
  GUI_cell_data* item = gridA_->getItemAt(1);
  manager_->inputButtonDown(kButtonLeft, 40, 10);
  manager_->inputMouseMove(kButtonLeft, 150, 150);
  ASSERT_TRUE(item->isDragging());
  EXPECT_TRUE(gridA_->removeItem(1));
  EXPECT_FALSE(item->isDragging()) << "a hidden item never gets its release";
  // Layer 3 and x 32 are the item's state before the drag. They are restored on removal because
  // the same object will serve another slot.
  EXPECT_EQ(item->getWindowZ(), 3);
  EXPECT_EQ(item->getX(), 32);
  EXPECT_EQ(manager_->getCapture(), nullptr);
  // Reused, it waits for the drag delay again.
  drain();
  ASSERT_TRUE(put(gridA_.get(), 2));
  EXPECT_EQ(gridA_->getItemAt(2), item);
  // One pixel and no wait. A drag flag or press time left over from the earlier drag would show
  // here as a drag that starts at once.
  manager_->inputButtonDown(kButtonLeft, 70, 10);
  manager_->inputMouseMove(kButtonLeft, 71, 10);
  EXPECT_FALSE(item->isDragging());
  manager_->inputButtonUp(kButtonLeft, 71, 10);
  // A grid hidden under a drag ends it the same way.
  manager_->inputButtonDown(kButtonLeft, 10, 10);
  manager_->inputMouseMove(kButtonLeft, 150, 150);
  ASSERT_TRUE(gridA_->getItemAt(0)->isDragging());
  // With a count of 0, slot 0 is out of range and placeItems hides its item. The item stays
  // stored, but getItemAt no longer answers for it, so the check goes through items().
  gridA_->setItemCount(0);
  gridA_->placeItems();
  EXPECT_FALSE(gridA_->items().at(0)->isDragging());
  EXPECT_EQ(manager_->getCapture(), nullptr);
}

TEST_F(CellDrag, HoverOverItemsAndTheBackground) {
  manager_->inputMouseMove(0, 40, 10);
  // The hovered widget is the grid even with an item under the pointer; the item is told by its
  // slot in getHoverItem. Over the empty slot 2 that is -1, while the grid's hover slot still
  // follows the cell.
  EXPECT_EQ(manager_->getHover(), gridA_.get());
  EXPECT_EQ(manager_->getHoverItem(), 1);
  EXPECT_EQ(gridA_->getHoverSlot(), 1);
  manager_->inputMouseMove(0, 70, 10);
  EXPECT_EQ(manager_->getHoverItem(), -1);
  EXPECT_EQ(gridA_->getHoverSlot(), 2);
  const std::string at40 = std::to_string(PackPosition(40, 10));
  const std::string at70 = std::to_string(PackPosition(70, 10));
  // Going from item 1 to the empty cell gives a leave for slot 1 first and then an enter for -1,
  // the background, both at the new position.
  EXPECT_EQ(eventText(), "1(1," + at40 + ")@A 2(1," + at70 + ")@A 1(-1," + at70 + ")@A ");
  manager_->inputMouseMove(0, 300, 200);
  EXPECT_EQ(gridA_->getHoverSlot(), -1);
  EXPECT_FALSE(gridA_->getHoverFrame()->isShown());
}

TEST_F(CellDrag, WheelScrollsByRowsWhenTheBarIsShown) {
  // One column of six rows with two in view, so the bar runs from 0 to 6 - 2 = 4. A wheel step of
  // -1 goes one row down, and -100 stops at 4.
  auto grid = makeGrid("tall", {150, 0, 32, 64}, 32, 6);
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(grid->getScrollBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(manager_->inputMouseWheel(-1, 160, 10)) << "the bar is not switched on";
  grid->showScrollBar(true);
  grid->updateLayout();
  EXPECT_TRUE(manager_->inputMouseWheel(-1, 160, 10));
  EXPECT_EQ(bar->getPosition(), 1);
  EXPECT_EQ(grid->getFirstVisible(), 1);
  manager_->inputMouseWheel(-100, 160, 10);
  EXPECT_EQ(bar->getPosition(), 4);
  grid->setIgnoreMouseWheel(true);
  // The false tells the caller that the wheel was not used, as with a bar that is not switched on,
  // and the position stays where it was.
  EXPECT_FALSE(manager_->inputMouseWheel(1, 160, 10));
  EXPECT_EQ(bar->getPosition(), 4);
  manager_->destroyWidget(grid.get());
}

}  // namespace cell_drag_tests
