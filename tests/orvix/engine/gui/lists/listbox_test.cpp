// The list box: selection after adds, inserts and deletes with event 15,
// the label pool, the layout of whole rows and the scroll range, the hit
// test, presses, clicks and the 400 ms double click on one row, the wheel
// and the keys that act when a host gives it the focus.
#include <functional>
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_listbox.h"
#include "support/gui_test_fixture.h"

namespace listbox_tests {

using orvix::engine::GUI_listbox;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

class ListBox : public GuiTest {
 public:
  // A list box at (10, 10) of 100x85 in the fixture's nine-part style,
  // whose top-left part (6x5) moves the rows' area to (6, 5) and leaves it
  // 80 high: five rows of 15 with spacing 1 fit.
  orvix::utils::AutoRef<GUI_listbox> makeList(const char* name = "list") {
    return make<GUI_listbox>("listbox", {10, 10, 100, 85}, nullptr, 3, name);
  }

  static void fill(GUI_listbox* list, int count) {
    for (int i = 0; i < count; ++i) list->addItem(("row" + std::to_string(i)).c_str());
  }

  static std::string texts(const GUI_listbox* list) {
    std::string out;
    for (int32_t i = 0; i < list->getItemCount(); ++i)
      out += std::string(list->getItemText(i)) + " ";
    return out;
  }

  // The selection events of the queue as "new<-old" pairs; the rest dropped.
  std::string selections() {
    std::string out;
    for (const SeenEvent& event : drain())
      if (event.type == orvix::engine::kEventSelection)
        out += std::to_string(static_cast<int32_t>(event.data1)) + "<-" +
               std::to_string(static_cast<int32_t>(event.data2)) + " ";
    return out;
  }
};

TEST_F(ListBox, FirstRowIsSelectedOnlyWhenSelectingIsOn) {
  auto list = makeList();
  list->addItem("a");
  EXPECT_EQ(list->getSelect(), 0);
  EXPECT_EQ(selections(), "0<--1 ");
  auto off = makeList("off");
  off->setEnableSelect(false);
  off->addItem("a");
  EXPECT_EQ(off->getSelect(), -1);
  EXPECT_EQ(selections(), "");
}

TEST_F(ListBox, SelectionAfterAddInsertAndDelete) {
  struct Case {
    const char* what;
    int32_t selectFirst;
    std::function<void(GUI_listbox*)> change;
    std::string texts;
    int32_t selected;
  };
  const std::vector<Case> cases = {
      {"insert before the selection", 3, [](GUI_listbox* l) { l->insertItem(2, "new"); },
       "row0 row1 new row2 row3 ", 4},
      {"insert after the selection", 1, [](GUI_listbox* l) { l->insertItem(2, "new"); },
       "row0 row1 new row2 row3 ", 1},
      {"insert out of range appends", 1, [](GUI_listbox* l) { l->insertItem(-3, "new"); },
       "row0 row1 row2 row3 new ", 1},
      {"delete another row moves the selection there", 3, [](GUI_listbox* l) { l->deleteItem(1); },
       "row0 row2 row3 ", 1},
      {"delete the selected last row", 3, [](GUI_listbox* l) { l->deleteItem(3); },
       "row0 row1 row2 ", 2},
      {"delete out of range", 2, [](GUI_listbox* l) { l->deleteItem(4); }, "row0 row1 row2 row3 ",
       2},
      {"add keeps the selection", 2, [](GUI_listbox* l) { l->addItem("new"); },
       "row0 row1 row2 row3 new ", 2},
      {"clear", 2, [](GUI_listbox* l) { l->clearItems(); }, "", -1},
  };
  for (const Case& c : cases) {
    auto list = makeList();
    fill(list.get(), 4);
    list->setSelect(c.selectFirst, false);
    c.change(list.get());
    EXPECT_EQ(texts(list.get()), c.texts) << c.what;
    EXPECT_EQ(list->getSelect(), c.selected) << c.what;
    manager_->destroyWidget(list.get());
    drain();
  }
  auto only = makeList();
  only->addItem("only");
  only->deleteItem(0);
  EXPECT_EQ(only->getSelect(), -1);
}

TEST_F(ListBox, SelectingAgainRecoloursWithoutAnEvent) {
  auto list = makeList();
  fill(list.get(), 3);
  list->setSelect(1, false);
  drain();
  int32_t r = 0, g = 0, b = 0, a = 0;
  list->setItemColor(1, 1, 2, 3, 255);
  list->setSelect(1, false);
  EXPECT_EQ(selections(), "");
  list->getItemColor(1, &r, &g, &b, &a);
  EXPECT_GE(r, 254) << "the select colour again";
  EXPECT_EQ(b, 0);
  list->getItemColor(0, &r, &g, &b, &a);
  EXPECT_GE(b, 254) << "an unselected row";
  r = 7;
  list->getItemColor(9, &r, &g, &b, &a);
  EXPECT_EQ(r, 7) << "out of range leaves the outputs";
}

TEST_F(ListBox, WholeRowsShowAndSelectingScrolls) {
  auto list = makeList();
  fill(list.get(), 10);
  int shown = 0;
  for (int32_t i = 0; i < list->getItemCount(); ++i) shown += list->getItem(i)->isShown() ? 1 : 0;
  EXPECT_EQ(shown, 5);
  EXPECT_EQ(list->getItem(1)->getY(), 21);
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(list->getScrollBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->getMax(), 5);
  list->setSelect(9, true);
  EXPECT_EQ(list->getFirstVisible(), 5);
  list->layout();
  EXPECT_FALSE(list->getItem(4)->isShown());
  EXPECT_TRUE(list->getItem(9)->isShown());
  EXPECT_EQ(list->getItem(5)->getY(), 5);
  list->setSelect(6, true);
  EXPECT_EQ(list->getFirstVisible(), 5) << "already shown";
  list->setSelect(2, true);
  EXPECT_EQ(list->getFirstVisible(), 2);
}

// Rows added one by one stand where a whole layout puts them, shown or
// not, whatever came before the adds: a fresh list, a cleared one, one
// scrolled down, one whose rows changed size, one filled past its page.
TEST_F(ListBox, RowsAddedOneByOneStandWhereAWholeLayoutPutsThem) {
  struct Case {
    const char* name;
    int before;                                // rows before the change
    std::function<void(GUI_listbox*)> change;  // then this
    int added;                                 // then these rows, one by one
  };
  const Case cases[] = {
      {"fresh", 0, [](GUI_listbox*) {}, 8},
      {"cleared", 7, [](GUI_listbox* l) { l->clearItems(); }, 9},
      {"scrolled", 9,
       [](GUI_listbox* l) {
         l->scrollTo(3, false);
         l->layout();
       },
       6},
      {"scrolled, not laid out", 9, [](GUI_listbox* l) { l->scrollTo(2, false); }, 4},
      {"taller rows", 2, [](GUI_listbox* l) { l->setItemSize(90, 30); }, 5},
      {"spaced rows", 3,
       [](GUI_listbox* l) {
         l->setItemSpacing(6);
         l->layout();
       },
       5},
      {"one page and more", 5, [](GUI_listbox*) {}, 1},
  };
  for (const Case& c : cases) {
    auto list = makeList(c.name);
    fill(list.get(), c.before);
    c.change(list.get());
    for (int i = 0; i < c.added; ++i) list->addItem("added");
    std::vector<std::string> rows;
    const auto take = [&](GUI_listbox* l) {
      std::string out;
      for (int32_t i = 0; i < l->getItemCount(); ++i) {
        const orvix::engine::Widget* row = l->getItem(i);
        out += std::to_string(i) + (row->isShown() ? " shown at " : " hidden at ") +
               std::to_string(row->getY()) + "+" + std::to_string(row->getHeight()) + "; ";
      }
      return out;
    };
    const std::string byRows = take(list.get());
    const int32_t maximum =
        dynamic_cast<orvix::engine::GUI_scrollbar*>(list->getScrollBar())->getMax();
    // A rectangle set again lays every row out anew.
    const int32_t rect[4] = {list->getX(), list->getY(), list->getWidth(), list->getHeight()};
    list->setRect(rect);
    list->layout();
    EXPECT_EQ(byRows, take(list.get())) << c.name;
    EXPECT_EQ(maximum, dynamic_cast<orvix::engine::GUI_scrollbar*>(list->getScrollBar())->getMax())
        << c.name;
  }
}

TEST_F(ListBox, ItemSizeNeedsBothAtLeastOne) {
  auto list = makeList();
  EXPECT_FALSE(list->setItemSize(0, 20));
  EXPECT_FALSE(list->setItemSize(15, 15)) << "unchanged";
  EXPECT_TRUE(list->setItemSize(15, 20));
  EXPECT_EQ(list->getItemHeight(), 20);
}

TEST_F(ListBox, ClearedLabelsAreReusedFirstInFirstOut) {
  auto list = makeList();
  fill(list.get(), 3);
  std::vector<orvix::engine::Widget*> labels = {list->getItem(0), list->getItem(1),
                                                list->getItem(2)};
  list->clearItems();
  EXPECT_EQ(list->freeLabelCount(), 3u);
  for (auto* label : labels) EXPECT_FALSE(label->isShown());
  fill(list.get(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(list->getItem(i), labels[static_cast<size_t>(i)]) << i;
  EXPECT_EQ(list->freeLabelCount(), 0u);
}

TEST_F(ListBox, HitTestAndPresses) {
  auto list = makeList();
  EXPECT_EQ(list->itemAt(20, 20), -1) << "empty list";
  manager_->inputButtonDown(orvix::engine::kButtonLeft, 20, 20);
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 20, 20);
  std::vector<SeenEvent> seen = drain();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1].type, orvix::engine::kEventLeftDown);
  EXPECT_EQ(static_cast<int32_t>(seen[1].data1), -1);
  fill(list.get(), 3);
  EXPECT_EQ(list->itemAt(20, 15), 0);
  EXPECT_EQ(list->itemAt(20, 14), -1) << "above the rows' area";
  EXPECT_EQ(list->itemAt(20, 31), 1);
  EXPECT_EQ(list->itemAt(20, 94), 2) << "below the last row";
  EXPECT_EQ(list->itemAt(200, 20), -1);
  clock_.advance(1000);
  click(20, 94);
  EXPECT_EQ(list->getSelect(), 2);
}

TEST_F(ListBox, ClicksAndDoubleClicksOnOneRow) {
  auto list = makeList();
  fill(list.get(), 3);
  drain();
  auto clicks = [&] {
    std::string out;
    for (const SeenEvent& event : drain())
      if (event.type == orvix::engine::kEventClick ||
          event.type == orvix::engine::kEventDoubleClick)
        out += std::to_string(event.type) + ":" +
               std::to_string(static_cast<int32_t>(event.data1)) + " ";
    return out;
  };
  click(20, 31);
  clock_.advance(399);
  click(20, 31);
  clock_.advance(100);
  click(20, 31);
  EXPECT_EQ(clicks(), "3:1 5:1 3:1 ");
  clock_.advance(100);
  click(20, 47);
  EXPECT_EQ(clicks(), "3:2 ") << "another row is a first click";
  clock_.advance(400);
  click(20, 47);
  EXPECT_EQ(clicks(), "3:2 ") << "400 ms is too late";
}

TEST_F(ListBox, WheelScrollsAndHoverNamesTheRow) {
  auto list = makeList();
  fill(list.get(), 10);
  drain();
  EXPECT_TRUE(manager_->inputMouseWheel(-2, 20, 20));
  EXPECT_EQ(list->getFirstVisible(), 2);
  EXPECT_FALSE(manager_->inputMouseWheel(-2, 200, 200));
  manager_->inputMouseMove(0, 20, 31);
  EXPECT_EQ(manager_->getHover(), list.get());
  EXPECT_EQ(manager_->getHoverItem(), 3);
  list->setIgnoreMouseWheel(true);
  EXPECT_FALSE(manager_->inputMouseWheel(-2, 20, 20));
}

TEST_F(ListBox, ArrowKeysMoveTheSelectionWhenCalledDirectly) {
  auto list = makeList();
  fill(list.get(), 3);
  EXPECT_EQ(list->handleKey(89, manager_.get()), orvix::engine::kNotHandled);
  EXPECT_EQ(list->getSelect(), 1);
  list->handleKey(89, manager_.get());
  list->handleKey(89, manager_.get());
  EXPECT_EQ(list->getSelect(), 2) << "no row past the last";
  list->handleKey(88, manager_.get());
  EXPECT_EQ(list->getSelect(), 1);
  EXPECT_EQ(list->handleKey(orvix::engine::kFocusKey, manager_.get()), orvix::engine::kNotHandled)
      << "no tab stop among the rows";
  auto edit = make("edit", {0, 0, 50, 15}, list.get());
  EXPECT_EQ(list->handleKey(orvix::engine::kFocusKey, manager_.get()), orvix::engine::kHandled);
  EXPECT_EQ(manager_->getFocus(), edit.get());
  manager_->setFocus(list.get());
  EXPECT_EQ(manager_->getFocus(), edit.get()) << "the manager gives the focus to edit boxes only";
  EXPECT_FALSE(manager_->inputKeyDown(89));
}

}  // namespace listbox_tests
