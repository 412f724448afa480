// The popup-menu control: the item index from the press, hiding on an item
// press and on a press outside, the press on the menu itself (state 4),
// drops, the focus key among tab-stop children, the item layout, and a
// pitch of 0 that chooses no item.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_popupmenu.h"
#include "support/gui_test_fixture.h"

namespace popupmenu_tests {

using orvix::engine::GUI_popupmenu;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

class PopupMenu : public GuiTest {
 public:
  // A shown menu at (50, 50) of 100x120: items 80 wide (margin 10), 16
  // high, 4 apart, from y 10; three items laid out.
  orvix::utils::AutoRef<GUI_popupmenu> makeMenu() {
    auto menu = make<GUI_popupmenu>("popupmenu", {50, 50, 100, 120}, nullptr, 3, "menu");
    menu->setItemSize(80, 16);
    menu->setItemSpacing(4);
    menu->setTopOffset(10);
    for (const char* caption : {"one", "two", "three"}) menu->appendItem(caption);
    menu->layoutItems();
    menu->setVisible(true);
    return menu;
  }

  // The menu's events as "type:data1" words.
  std::string menuEvents() {
    std::string out;
    for (const SeenEvent& event : drain())
      if (event.widget == "menu")
        out += std::to_string(event.type) + ":" +
               std::to_string(static_cast<int32_t>(event.data1)) + " ";
    return out;
  }
};

TEST_F(PopupMenu, ItemIndexFromThePressAndTheMenuHides) {
  struct Case {
    int32_t clientY;
    int32_t index;
  };
  const std::vector<Case> cases = {{10, -1}, {11, 0}, {30, 0}, {31, 1}, {50, 1}, {51, 2}};
  for (const Case& c : cases) {
    auto menu = makeMenu();
    drain();
    EXPECT_TRUE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 50 + 40, 50 + c.clientY))
        << c.clientY;
    EXPECT_EQ(menuEvents(), "3:" + std::to_string(c.index) + " ") << c.clientY;
    EXPECT_FALSE(menu->isShown()) << c.clientY;
    EXPECT_EQ(menu->getState(), orvix::engine::kStateDisabled);
    manager_->inputButtonUp(orvix::engine::kButtonLeft, 50 + 40, 50 + c.clientY);
    manager_->destroyWidget(menu.get());
  }
}

TEST_F(PopupMenu, PressOnTheMenuItselfAndOutsideIt) {
  auto menu = makeMenu();
  int callbacks = 0;
  menu->setClickCallback([&](orvix::engine::Widget*) { ++callbacks; });
  drain();
  // Inside the menu, outside the item band: state 4, no item.
  EXPECT_TRUE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 52, 80));
  EXPECT_TRUE(menu->isShown());
  EXPECT_EQ(menu->getState(), GUI_popupmenu::kStatePressedOnMenu);
  EXPECT_EQ(menu->getPressX(), 52);
  manager_->inputButtonUp(orvix::engine::kButtonLeft, 52, 80);
  EXPECT_EQ(menuEvents(), "3:1 ") << "the release on the menu reports the buttons";
  EXPECT_EQ(menu->getState(), orvix::engine::kStateNormal);
  EXPECT_EQ(callbacks, 0);
  // Outside: the menu hides and the press goes on.
  EXPECT_FALSE(manager_->inputButtonDown(orvix::engine::kButtonLeft, 5, 5));
  EXPECT_FALSE(menu->isShown());
}

TEST_F(PopupMenu, AnItemPressCallsTheCallbackFirst) {
  auto menu = makeMenu();
  std::vector<bool> shownAtCallback;
  menu->setClickCallback(
      [&](orvix::engine::Widget* w) { shownAtCallback.push_back(w->isShown()); });
  manager_->inputButtonDown(orvix::engine::kButtonLeft, 90, 65);
  EXPECT_EQ(shownAtCallback, std::vector<bool>{true});
}

TEST_F(PopupMenu, DropsAnswerHandledEvenWithoutAcceptDrag) {
  auto menu = makeMenu();
  drain();
  const orvix::engine::MouseInput drop{orvix::engine::kActionDrop, 0,
                                       orvix::engine::PackPosition(60, 60), nullptr};
  EXPECT_EQ(menu->processMouse(drop, manager_.get()), orvix::engine::kHandled);
  EXPECT_EQ(menuEvents(), "");
  const orvix::engine::MouseInput outside{orvix::engine::kActionDrop, 0,
                                          orvix::engine::PackPosition(5, 5), nullptr};
  EXPECT_EQ(menu->processMouse(outside, manager_.get()), orvix::engine::kNotHandled);
}

TEST_F(PopupMenu, FocusKeyWalksTheTabStopsBackwards) {
  auto menu = make<GUI_popupmenu>("popupmenu", {50, 50, 100, 120}, nullptr, 3, "menu");
  menu->setVisible(true);
  std::vector<orvix::utils::AutoRef<orvix::engine::Widget>> edits;
  for (int i = 0; i < 3; ++i)
    edits.push_back(make("edit", {10, 10 + i * 25, 80, 20}, menu.get(), 3));
  const orvix::engine::MouseInput focusKey{orvix::engine::kActionKeyDown, orvix::engine::kFocusKey,
                                           0, nullptr};
  manager_->setFocus(edits[2].get());
  EXPECT_EQ(menu->processMouse(focusKey, manager_.get()), orvix::engine::kHandled);
  EXPECT_EQ(manager_->getFocus(), edits[1].get()) << "from C to B";
  manager_->setFocus(edits[0].get());
  EXPECT_EQ(menu->processMouse(focusKey, manager_.get()), orvix::engine::kHandled);
  EXPECT_EQ(manager_->getFocus(), edits[2].get()) << "from A round to C";
}

TEST_F(PopupMenu, LayoutShowsTheItemsThatFit) {
  auto menu = make<GUI_popupmenu>("popupmenu", {50, 50, 100, 50}, nullptr, 3, "menu");
  menu->setItemSize(60, 20);
  menu->setItemSpacing(5);
  auto* unused = menu->appendItem("unused");
  unused->setInUse(false);
  unused->setVisible(false);
  for (const char* caption : {"a", "b", "c", "d"}) menu->appendItem(caption);
  menu->layoutItems();
  const auto& items = menu->items();
  EXPECT_FALSE(items[0]->isShown()) << "an item not in use is left alone";
  EXPECT_EQ(items[1]->getY(), 0);
  EXPECT_EQ(items[1]->getX(), 20);
  EXPECT_EQ(items[2]->getY(), 25);
  EXPECT_FALSE(items[3]->isShown());
  EXPECT_FALSE(items[4]->isShown());
}

TEST_F(PopupMenu, APitchOfZeroChoosesNoItem) {
  auto menu = makeMenu();
  menu->setItemSize(80, 0);
  menu->setItemSpacing(0);
  int32_t index = 99;
  EXPECT_FALSE(menu->itemIndexAt(40, 30, &index));
  EXPECT_EQ(index, 99);
  menu->setItemSize(80, -4);
  EXPECT_FALSE(menu->itemIndexAt(40, 30, &index));
}

}  // namespace popupmenu_tests
