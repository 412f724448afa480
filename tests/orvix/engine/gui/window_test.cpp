// Windows: buttons from the style with anchors, content extent, scroll
// maximum, fit-height, moving clamped to the root, clicks and double clicks.
#include <climits>

#include "orvix/engine/gui/gui_services.h"
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

using Windows = GuiTest;
using Rect = std::vector<int32_t>;

// A missing button gives an empty vector, so the empty entries in the tables below mean that there
// must be no button, not one of size zero.
Rect rectOf(const Widget* widget) {
  return widget != nullptr ? Rect(widget->getRect(), widget->getRect() + 4) : Rect{};
}

TEST_F(Windows, ButtonsFromTheStyleFollowTheirAnchors) {
  struct Case {
    const char* style;
    float scale;
    // Relative to the window. At scale 2 the offsets and sizes from the style double, but the
    // window's own 300 by 150 does not: the close button at -20 goes to 300 - 40 = 260 and is 32
    // wide.
    Rect close, help;
  };
  // clang-format off
  const Case cases[] = {
    {"default", 1.0f, {300 - 20, 4, 16, 16}, {300 - 40, 4, 16, 16}},
    {"default", 2.0f, {300 - 40, 8, 32, 32}, {300 - 80, 8, 32, 32}},
    {"bottomhelp", 1.0f, {}, {4, 150 - 20, 16, 16}},
    {"plain", 1.0f, {}, {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.style << " x" << c.scale);
    // Set before the window gets its style, since the buttons are placed with the scale in force
    // at that time.
    SetGUIScale(c.scale);
    auto window = make<GUI_window>("window", {10, 10, 300, 150}, nullptr, 3, "dialog");
    window->setStyle(c.style);
    EXPECT_EQ(rectOf(window->getCloseButton().get()), c.close);
    EXPECT_EQ(rectOf(window->getHelpButton()), c.help);
    // The scale is global, so it is put back before anything else is laid out with it.
    SetGUIScale(1.0f);
    manager_->destroyWidget(window.get());
  }
}

TEST_F(Windows, CloseButtonTakesTheStyleItNames) {
  auto window = make<GUI_window>("window", {10, 10, 300, 150}, nullptr, 3, "dialog");
  ASSERT_TRUE(window->getCloseButton());
  EXPECT_EQ(window->getCloseButton()->getImageName(), "default")
      << "the button group has only \"default\" for \"closebox\"";
  const int32_t wider[4] = {10, 10, 400, 150};
  window->setRect(wider);
  // The button keeps its distance of 20 from the right edge: 400 - 20 = 380.
  EXPECT_EQ(window->getCloseButton()->getX(), 380) << "resizing moves anchored buttons";
}

TEST_F(Windows, CloseButtonShownOnlyWhenWantedAndAvailable) {
  auto window = make<GUI_window>("window", {10, 10, 300, 150}, nullptr, 3, "dialog");
  window->setStyle("plain");
  // The wish alone makes no button as long as the style has none. It is kept, though, and the
  // button that comes with the next style is shown.
  window->setCloseButtonVisible(true);
  EXPECT_FALSE(window->getCloseButton());
  window->setStyle("default");
  ASSERT_TRUE(window->getCloseButton());
  EXPECT_TRUE(window->getCloseButton()->isShown());
  window->setCloseButtonVisible(false);
  // Hiding keeps the button, so the pointer stays valid and the window can show it again.
  EXPECT_FALSE(window->getCloseButton()->isShown());
}

TEST_F(Windows, ScrollMaximumFromTheContentExtent) {
  struct Case {
    int32_t childBottom;
    int32_t step;
    // The part of the content below the window, divided by the step, plus one: 330 - 200 = 130 and
    // 130 / 20 = 6 give 7. A step of 0 counts as 1 and gives 131. Content that ends exactly at 200
    // gives 0 and a disabled bar.
    int32_t max;
    bool enabled;
  };
  for (const Case& c : {Case{330, 20, 7, true}, Case{200, 20, 0, false}, Case{330, 0, 131, true},
                        Case{INT_MAX, 1, INT_MAX - 199, true}}) {
    SCOPED_TRACE(c.childBottom);
    auto window = make<GUI_window>("window", {0, 0, 100, 200}, nullptr, 3, "list");
    window->setScrollStep(c.step);
    window->setAutoScroll(false);
    window->showScrollBar(true);
    // The top is 30 above the wanted bottom, so top plus height is exactly that value, and in the
    // last case just reaches INT_MAX.
    make("button", {0, c.childBottom - 30, 10, 30}, window.get(), 3, "row");
    window->updateLayout();
    auto* bar = dynamic_cast<GUI_scrollbar*>(window->getScrollBar());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMax(), c.max);
    EXPECT_EQ(bar->isEnabled(), c.enabled);
    // Takes the row along with the window, as the next round makes both again under the same
    // names.
    manager_->destroyTree(window.get());
  }
}

TEST_F(Windows, ContentExtentOfFarChildrenIsClamped) {
  auto window = make<GUI_window>("window", {0, 0, 100, 200}, nullptr, 3, "list");
  // Start plus size is nearly twice INT_MAX here, so the extent has to stop at INT_MAX instead of
  // turning negative.
  make("button", {INT_MAX - 5, INT_MAX - 5, INT_MAX, INT_MAX}, window.get(), 3, "far");
  window->updateLayout();
  EXPECT_EQ(window->getContentWidth(), INT_MAX);
  EXPECT_EQ(window->getContentHeight(), INT_MAX);
}

TEST_F(Windows, FitHeightGrowsToTheContentAndLeavesTheBarAlone) {
  auto window = make<GUI_window>("window", {0, 0, 100, 200}, nullptr, 3, "fitted");
  window->setFitHeight(true);
  make("button", {0, 230, 10, 30}, window.get(), 3, "row");
  window->updateLayout();
  // The content ends at 230 + 30 = 260, and the window grows from 200 to that height, which leaves
  // nothing to scroll.
  EXPECT_EQ(window->getHeight(), 260);
  EXPECT_EQ(window->getScrollBar() == nullptr || !window->getScrollBar()->isShown(), true);
}

TEST_F(Windows, WheelMovesTheWindowScrollBarAndCanvas) {
  auto window = make<GUI_window>("window", {0, 0, 100, 200}, nullptr, 3, "list");
  window->setAutoScroll(false);
  window->showScrollBar(true);
  make("button", {0, 0, 10, 600}, window.get(), 3, "tall");
  window->updateLayout();
  auto* bar = dynamic_cast<GUI_scrollbar*>(window->getScrollBar());
  drain();
  EXPECT_TRUE(manager_->inputMouseWheel(-2, 50, 50));
  EXPECT_EQ(bar->getPosition(), 2);
  // Each position of the bar moves the canvas by the default step of 20, so position 2 gives 40.
  EXPECT_EQ(window->getCanvasY(), 40);
  const std::vector<SeenEvent> events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, kEventScroll);
  window->setIgnoreMouseWheel(true);
  EXPECT_FALSE(manager_->inputMouseWheel(-2, 50, 50)) << "the child button does not take it";
}

TEST_F(Windows, MovableWindowFollowsTheDragAndStopsAtTheRootEdge) {
  auto window = make<GUI_window>("window", {10, 10, 100, 50}, nullptr, 3, "movable");
  window->setMovable(true);
  manager_->inputButtonDown(kButtonLeft, 20, 20);
  manager_->inputMouseMove(kButtonLeft, 50, 40);
  // The window moves by the pointer's own movement of 30 and 20, not to the pointer's place, so
  // the grabbed point stays under it.
  EXPECT_EQ((Rect{window->getX(), window->getY()}), (Rect{40, 30}));
  manager_->inputMouseMove(kButtonLeft, 500, 400);
  EXPECT_EQ((Rect{window->getX(), window->getY()}), (Rect{40 + 270, 30 + 200}))
      << "the pointer is held at 320 x 240";
  // Beyond the edge again, so the held pointer is still at 320 x 240 and the movement since the
  // last step is 0.
  manager_->inputMouseMove(kButtonLeft, 330, 250);
  EXPECT_EQ(window->getX(), 310) << "no movement while the pointer is beyond the edge";
  manager_->inputButtonUp(kButtonLeft, 330, 250);
}

TEST_F(Windows, ClickThenDoubleClickBothCarryMinusOne) {
  make<GUI_window>("window", {10, 10, 100, 50}, nullptr, 3, "clicked");
  click(50, 50);
  // A short wait on the test's clock, so the second click counts as a double click.
  clock_.advance(100);
  click(50, 50);
  std::vector<SeenEvent> clicks;
  for (const SeenEvent& event : drain())
    if (event.type == kEventClick || event.type == kEventDoubleClick) clicks.push_back(event);
  // Exactly two: the second press is reported as a double click instead of a click, not in
  // addition to one.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].type, kEventClick);
  EXPECT_EQ(clicks[1].type, kEventDoubleClick);
  EXPECT_EQ(clicks[0].data1, static_cast<uint32_t>(-1));
  EXPECT_EQ(clicks[1].data1, static_cast<uint32_t>(-1));
}

}  // namespace
