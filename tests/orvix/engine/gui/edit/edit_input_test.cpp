// The edit box's input through the manager: the key table with Shift, Ctrl
// and multi-line, characters, presses with the click rules, drag
// selection, dropped keys while the button is held, and Tab into a box.
#include <string>
#include <vector>

#include "edit_fixture.h"

namespace edit_input_tests {

using orvix::engine::GUI_edit;
using orvix::test::EditTest;

// Drives edit boxes with keys, characters, mouse presses, drags and wheel steps sent to the
// manager, then compares caret, selection, text and raised events. Most tests start from
// focusedBox, whose fixed 10-pixel cells let a mouse point be worked out as a row and column. Held
// modifiers live in the manager's keysHeld set and stay there until removed, so a test that
// inserts one must also clear it. Click results depend on the test clock, which the tests advance
// by hand.
constexpr uint32_t kShift = 116, kShiftLeft = 115, kCtrl = 118, kCtrlLeft = 117;
constexpr uint32_t kBackspace = 1, kEnter = 4, kA = 44, kDelete = 70, kUp = 88, kDown = 89,
                   kLeft = 90, kRight = 91, kHome = 93, kEnd = 94, kPageUp = 95, kPageDown = 96;

class EditInput : public EditTest {
 public:
  // A focused multi-line box with rows "abc|" and "de$", laid out, caret
  // at (row, column).
  orvix::utils::AutoRef<GUI_edit> focusedBox(int32_t row, int32_t column, bool multiLine = true) {
    // The caption has to be set before layOut, which writes cells only for the elements present at
    // that moment. With multiLine false there is a single row, "abcde$", so callers pass row 0.
    auto edit = makeEdit(multiLine);
    edit->setCaption(multiLine ? u"abc\nde" : u"abcde");
    layOut(edit.get());
    edit->setCursor(row, column, false);
    manager_->setFocus(edit.get());
    return edit;
  }
};

TEST_F(EditInput, KeyTable) {
  // The row and column give the caret before the key, and held lists the modifiers down during it.
  // The last two strings use the formats of the fixture's cursor and rows.
  struct Case {
    const char* what;
    bool multiLine;
    int32_t row, column;
    uint32_t key;
    std::vector<uint32_t> held;
    bool handled;
    std::string cursor;
    std::string rows;
  };
  // Enter leaves its new break inside row 0, as the test runs no layout after the key, whereas
  // Backspace at 1,0 and Delete at 0,3 take the break out and merge the rows at once. Down from
  // 0,3 ends at column 2 because row 1 has only "de" and the end element. Ctrl+A selects
  // everything but leaves the caret at 0,1.
  const std::vector<Case> cases = {
      {"Left", true, 0, 2, kLeft, {}, true, "caret 0,1", "abc| / de$"},
      {"Left at start stays in row", true, 1, 0, kLeft, {}, true, "caret 1,0", "abc| / de$"},
      {"Right stops before the break", true, 0, 3, kRight, {}, true, "caret 0,3", "abc| / de$"},
      {"Shift+Right",
       true,
       0,
       1,
       kRight,
       {kShift},
       true,
       "caret 0,2 anchor 0,1 end 0,2",
       "abc| / de$"},
      {"Shift(left)+Home",
       true,
       0,
       2,
       kHome,
       {kShiftLeft},
       true,
       "caret 0,0 anchor 0,2 end 0,0",
       "abc| / de$"},
      {"End", true, 1, 0, kEnd, {}, true, "caret 1,2", "abc| / de$"},
      {"Up", true, 1, 1, kUp, {}, true, "caret 0,1", "abc| / de$"},
      {"Down keeps the column within the row",
       true,
       0,
       3,
       kDown,
       {},
       true,
       "caret 1,2",
       "abc| / de$"},
      {"Page Down", true, 0, 1, kPageDown, {}, true, "caret 1,1", "abc| / de$"},
      {"Page Up", true, 1, 1, kPageUp, {}, true, "caret 0,1", "abc| / de$"},
      {"Up single-line", false, 0, 2, kUp, {}, false, "caret 0,2", "abcde$"},
      {"Page Down single-line", false, 0, 2, kPageDown, {}, false, "caret 0,2", "abcde$"},
      {"Enter", true, 0, 1, kEnter, {}, true, "caret 0,2", "a|bc| / de$"},
      {"Ctrl+Enter", true, 0, 1, kEnter, {kCtrl}, false, "caret 0,1", "abc| / de$"},
      {"Enter single-line", false, 0, 1, kEnter, {}, false, "caret 0,1", "abcde$"},
      {"Backspace", true, 0, 2, kBackspace, {}, true, "caret 0,1", "ac| / de$"},
      {"Backspace joins", true, 1, 0, kBackspace, {}, true, "caret 0,3", "abcde$"},
      {"Delete joins", true, 0, 3, kDelete, {}, true, "caret 0,3", "abcde$"},
      {"Ctrl+A", true, 0, 1, kA, {kCtrl}, true, "caret 0,1 anchor 0,0 end 1,2", "abc| / de$"},
      {"Left Ctrl+A", false, 0, 1, kA, {kCtrlLeft}, true, "caret 0,1 anchor 0,0 end 0,5", "abcde$"},
      {"A alone", true, 0, 1, kA, {}, false, "caret 0,1", "abc| / de$"},
      {"unknown key", true, 0, 1, 50, {}, false, "caret 0,1", "abc| / de$"},
  };
  for (const Case& c : cases) {
    auto edit = focusedBox(c.row, c.column, c.multiLine);
    for (uint32_t held : c.held) manager_->keysHeld.insert(held);
    EXPECT_EQ(manager_->inputKeyDown(c.key), c.handled) << c.what;
    // Cleared before the checks so that a modifier cannot carry over into the next case.
    manager_->keysHeld.clear();
    EXPECT_EQ(cursor(edit.get()), c.cursor) << c.what;
    EXPECT_EQ(rows(edit.get()), c.rows) << c.what;
    manager_->setFocus(nullptr);
    // Every case puts its box at the same place, so the old one goes before the next is made.
    manager_->destroyWidget(edit.get());
  }
}

TEST_F(EditInput, ShiftRightSelectsAndLeftDropsTheSelection) {
  auto edit = focusedBox(0, 1);
  EXPECT_TRUE(key(kRight, {kShift}));
  EXPECT_TRUE(key(kRight, {kShift}));
  EXPECT_EQ(edit->getSelectedText(), u"bc");
  // Left without Shift moves one column from the caret at 0,3 to 0,2; it does not jump to the
  // selection's start at 0,1.
  EXPECT_TRUE(key(kLeft));
  EXPECT_EQ(cursor(edit.get()), "caret 0,2");
  EXPECT_TRUE(edit->isSelectionChanged());
}

TEST_F(EditInput, CharactersNeedTheFocusAndAPrintableUnit) {
  auto edit = makeEdit();
  EXPECT_FALSE(type(u"a")) << "no focus";
  manager_->setFocus(edit.get());
  EXPECT_TRUE(type(u"ab"));
  EXPECT_FALSE(manager_->inputChar(9, 9)) << "a tab character";
  EXPECT_FALSE(manager_->inputChar(8, 8)) << "a backspace character";
  edit->setEditMode(orvix::engine::kEditModeNumber);
  // The return value tells only that the box took the character; that "x" was refused shows in the
  // final text, "ab7".
  EXPECT_TRUE(type(u"x")) << "a refused character is still handled";
  // The unit in the high half counts, not the code as typed.
  EXPECT_TRUE(manager_->inputChar(0xD6, u'7'));
  EXPECT_EQ(wide(edit.get()), u"ab7");
}

TEST_F(EditInput, PressesRaiseEventsAndTheClickRules) {
  auto edit = makeEdit(false, "clicks");
  edit->setCaption(u"abc");
  layOut(edit.get());
  drain();
  // Press and release more than 300 ms apart: no click.
  manager_->inputButtonDown(orvix::engine::kButtonLeft, 20, 20);
  clock_.advance(301);
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 20, 20);
  EXPECT_EQ(drainTypes(), (std::vector<uint32_t>{0, 11}));
  EXPECT_EQ(manager_->getFocus(), edit.get());
  // Two quick clicks: a click, then a double click.
  click(20, 20);
  // The slow press above does not count as a first click, so the first quick one gives 3. The
  // second comes 400 ms later, inside the default interval of 500, and gives 5.
  clock_.advance(400);
  click(20, 20);
  EXPECT_EQ(drainTypes(), (std::vector<uint32_t>{0, 11, 3, 0, 11, 5}));
  // A right press is event 10.
  clock_.advance(1000);
  // The 1000 ms wait exceeds the double-click interval, which keeps this press apart from the pair
  // before it.
  click(20, 20, orvix::engine::kButtonRight);
  EXPECT_EQ(drainTypes(), (std::vector<uint32_t>{0, 10, 4}));
  // Outside the text area (on the border) the press is not handled.
  EXPECT_FALSE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 11, 11));
}

TEST_F(EditInput, PressMovesTheCaretAndDragSelects) {
  auto edit = focusedBox(0, 0);
  // Text origin at (12, 12): column 1 of row 0 is x 22..31.
  manager_->inputButtonDown(orvix::engine::kButtonLeft, 25, 14);
  // The press at 25,14 is 13,2 from the text origin; divided by the cell size of 10 that is column
  // 1, row 0.
  EXPECT_EQ(cursor(edit.get()), "caret 0,1");
  EXPECT_TRUE(manager_->inputKeyDown(kBackspace));
  EXPECT_TRUE(type(u"z")) << "keys and characters while the button is held are taken...";
  EXPECT_EQ(rows(edit.get()), "abc| / de$") << "... and dropped";
  // The point 35,24 lies 23,12 from the origin, so row 1, column 2, which is the end element. The
  // anchor stays where the press put it.
  manager_->inputMouseMove(orvix::engine::kButtonLeft, 35, 24);
  EXPECT_EQ(cursor(edit.get()), "caret 1,2 anchor 0,1 end 1,2") << "past the row's end";
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 35, 24);
  // The break between the rows is returned as "\r\n", although the caption was set with "\n"
  // alone.
  EXPECT_EQ(edit->getSelectedText(), u"bc\r\nde");
  // Shift+press extends from the caret.
  manager_->keysHeld.insert(kShift);
  // This point is column 0 of row 0. The anchor at 0,1 from the drag still holds, so the selection
  // is the one character between them.
  manager_->inputButtonDown(orvix::engine::kButtonLeft, 13, 14);
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 13, 14);
  manager_->keysHeld.clear();
  EXPECT_EQ(edit->getSelectedText(), u"a");
}

TEST_F(EditInput, HiddenOrDisabledBoxesTakeNothing) {
  auto edit = focusedBox(0, 0);
  edit->setState(orvix::engine::kStateDisabled);
  EXPECT_FALSE(manager_->inputKeyDown(kRight));
  // Back to normal first, so that the refused press below can come only from the box being hidden.
  edit->setState(orvix::engine::kStateNormal);
  edit->setVisible(false);
  EXPECT_FALSE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 25, 14));
}

TEST_F(EditInput, TabIntoAnEditBoxSelectsItsText) {
  auto first = makeEdit(false, "tabFirst", 10);
  // The first box spans y 10 to 110, so starting at 120 keeps the two from overlapping.
  auto second = makeEdit(false, "tabSecond", 120);
  second->setCaption(u"xyz");
  manager_->setFocus(first.get());
  EXPECT_TRUE(manager_->inputKeyDown(orvix::engine::kFocusKey));
  EXPECT_EQ(manager_->getFocus(), second.get());
  EXPECT_EQ(second->getSelectedText(), u"xyz");
  EXPECT_TRUE(second->isFocusChanged());
}

TEST_F(EditInput, WheelScrollsThroughTheScrollBar) {
  auto single = focusedBox(0, 0, false);
  EXPECT_FALSE(manager_->inputMouseWheel(1, 30, 30)) << "no scroll bar shown";
  // Removed so that the wheel at 30,30 reaches the multi-line box made next at the same place.
  manager_->destroyWidget(single.get());
  auto edit = focusedBox(0, 0);
  auto* bar = dynamic_cast<orvix::engine::GUI_scrollbar*>(edit->getScrollBar());
  ASSERT_NE(bar, nullptr);
  // The short text needs no scrolling, so the range is set by hand to give the wheel room to move.
  bar->setMax(10);
  bar->setPosition(5, false, false);
  // A wheel value of 2 lowers the position by 2, from 5 to 3, and the box's top line follows the
  // bar.
  EXPECT_TRUE(manager_->inputMouseWheel(2, 30, 30));
  EXPECT_EQ(bar->getPosition(), 3);
  EXPECT_EQ(edit->scrollTopLine(), 3);
}

}  // namespace edit_input_tests
