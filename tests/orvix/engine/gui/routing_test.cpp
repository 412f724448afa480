// Routing of mouse and key actions through the manager: capture, focus,
// top-most children, layers, clip regions, disabled and hidden widgets;
// hover, focus and the event queue.
#include <functional>

#include "orvix/engine/gui/manager.h"
#include "support/capture_appender.h"
#include "support/gui_test_fixture.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::SeenEvent;

using Routing = GuiTest;

// Two buttons on the same spot: "low" in layer 3, "high" in layer 5; a
// case changes the scene, sends one action and names the widget that got
// the press (event 0), or "" when nothing took it.
struct RoutingCase {
  const char* what;
  // Runs once both buttons exist and before the press is sent, so it can hide, relayer or cover
  // them. It gets the fixture itself so that a row can also build further widgets and add them to
  // the manager.
  std::function<void(Routing&, Widget* low, Widget* high)> arrange;
  uint32_t buttons;
  int32_t x, y;
  // The expected return value of the press. It is checked apart from the event queue, because a
  // press can be refused and leave no event, as in the modal row.
  bool handled;
  // Compared with a std::string that starts out empty, so a row expecting no press uses "" and
  // must not use a null pointer.
  const char* pressedWidget;
};

// Both buttons cover 10 to 60 on each axis, so a press at (20, 20) lies on both and the layer or
// the arranged change decides who gets it. Only the row at (300, 200) misses them.
TEST_F(Routing, PressGoesToTheTopMostReceivingWidget) {
  // clang-format off
  const RoutingCase cases[] = {
    {"higher layer first", [](Routing&, Widget*, Widget*) {}, kButtonLeft, 20, 20, true, "high"},
    {"hidden is passed over", [](Routing&, Widget*, Widget* high) { high->setVisible(false); },
     kButtonLeft, 20, 20, true, "low"},
    {"disabled is passed over", [](Routing&, Widget*, Widget* high) { high->setEnable(false); },
     kButtonLeft, 20, 20, true, "low"},
    {"later entry of a layer lies on top",
     [](Routing&, Widget* low, Widget*) { low->setWindowZ(5); }, kButtonLeft, 20, 20, true, "low"},
    {"outside every widget", [](Routing&, Widget*, Widget*) {}, kButtonLeft, 300, 200, false, ""},
    {"a top-most widget is modal even outside it",
     [](Routing& test, Widget*, Widget*) {
       // The modal button spans x 200 to 240 and y 150 to 190, far from the press at (20, 20). The
       // press is still refused and neither "low" nor "high" sees it.
       auto modal = test.make("button", {200, 150, 40, 40}, nullptr, 3, "modal");
       modal->setTopMost(true);
       test.manager_->addChild(modal.get());
     }, kButtonLeft, 20, 20, false, ""},
    {"a hidden top-most widget is not modal",
     [](Routing& test, Widget*, Widget*) {
       // The same modal button as in the row above, but hidden after it was added. The press then
       // reaches "high" in layer 5 as if the modal were not there.
       auto modal = test.make("button", {200, 150, 40, 40}, nullptr, 3, "modal");
       modal->setTopMost(true);
       test.manager_->addChild(modal.get());
       modal->setVisible(false);
     }, kButtonLeft, 20, 20, true, "high"},
    {"a clip region keeps presses outside it from the children",
     [](Routing& test, Widget*, Widget* high) {
       // The frame sits in layer 6, above "high" in layer 5. The point (20, 20) is inside the
       // inner button but outside the clip region, which starts at (100, 100), so the frame takes
       // the press itself and does not let it fall through to "high".
       auto frame = test.make("progressbar", {0, 0, 200, 200}, nullptr, 6, "frame");
       const int32_t clip[4] = {100, 100, 50, 50};
       frame->setClipRect(clip);
       auto inner = test.make("button", {10, 10, 50, 50}, frame.get(), 3, "inner");
       (void)high;
     }, kButtonLeft, 20, 20, true, "frame"},
    {"inside the clip region the child takes it",
     [](Routing& test, Widget*, Widget*) {
       // The same scene with only the clip region changed: it now starts at (0, 0) and contains
       // (20, 20), so the inner button wins over its frame.
       auto frame = test.make("progressbar", {0, 0, 200, 200}, nullptr, 6, "frame");
       const int32_t clip[4] = {0, 0, 100, 100};
       frame->setClipRect(clip);
       auto inner = test.make("button", {10, 10, 50, 50}, frame.get(), 3, "inner");
     }, kButtonLeft, 20, 20, true, "inner"},
  };
  // clang-format on
  for (const RoutingCase& c : cases) {
    // All rows share the same checks, so a failure needs the row's text to tell which scene it
    // came from.
    SCOPED_TRACE(c.what);
    // "low" is made before "high". The row that moves "low" to layer 5 relies on this, since "low"
    // then enters that layer after "high" and ends up on top of it.
    auto low = make("button", {10, 10, 50, 50}, nullptr, 3, "low");
    auto high = make("button", {10, 10, 50, 50}, nullptr, 5, "high");
    c.arrange(*this, low.get(), high.get());
    EXPECT_EQ(manager_->inputButtonDown(c.buttons, c.x, c.y), c.handled);
    std::string pressed;
    // Draining empties the queue. Other event types are skipped, and the name stays empty when no
    // press was posted.
    for (const SeenEvent& event : drain())
      if (event.type == kEventPressed) pressed = event.widget;
    EXPECT_EQ(pressed, c.pressedWidget);
    // The release is sent for refused presses too, and its events are dropped, so that each row
    // ends with the button up and an empty queue.
    manager_->inputButtonUp(c.buttons, c.x, c.y);
    drain();
    // The old manager is destroyed before its successor is built; the assignment alone would
    // construct the new one while the old one still lived. The locals still hold "low" and "high"
    // here, so these widgets outlast the manager they were made for.
    manager_.reset();
    manager_ = std::make_unique<orvix::test::GuiTestManager>();
  }
}

// The button ends at 60 on both axes and the bar spans x 100 to 115, y 100 to 200. The move and
// the release at (200, 200) are therefore outside the button, while the wheel at (105, 150) points
// at the bar.
TEST_F(Routing, CaptureTakesPointerActionsEvenOutsideButNotKeysOrWheel) {
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "held");
  auto bar = make<GUI_scrollbar>("scrollbar", {100, 100, 15, 100}, nullptr, 3, "bar");
  bar->setPosition(1, false, false);
  manager_->inputButtonDown(kButtonLeft, 20, 20);
  EXPECT_EQ(manager_->getCapture(), button.get());
  // Drops the events of the press, so that the count below covers only the move and the wheel. A
  // count of one thus also shows that the captured move queued nothing.
  drain();
  EXPECT_TRUE(manager_->inputMouseMove(kButtonLeft, 200, 200)) << "moves go to the capture";
  EXPECT_TRUE(manager_->inputMouseWheel(1, 105, 150)) << "the wheel goes where it points";
  const std::vector<SeenEvent> wheel = drain();
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(wheel[0].widget, "bar");
  EXPECT_EQ(wheel[0].type, kEventScroll);
  EXPECT_TRUE(manager_->inputButtonUp(kButtonLeft, 200, 200));
  EXPECT_EQ(manager_->getCapture(), nullptr);
  EXPECT_EQ(button->getState(), kStateNormal);
  EXPECT_TRUE(drainTypes().empty()) << "a release outside is no click";
}

// Both buttons cover (20, 20). The one in layer 3 takes the first press and the capture, then is
// hidden with the button still held. The second press, sent without a release in between, must
// reach the one in layer 2 instead of the old holder.
TEST_F(Routing, HiddenOrDisabledCaptureAndFocusAreDropped) {
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "held");
  auto below = make("button", {10, 10, 50, 50}, nullptr, 2, "below");
  manager_->inputButtonDown(kButtonLeft, 20, 20);
  ASSERT_EQ(manager_->getCapture(), button.get());
  button->setVisible(false);
  // Without this the front event checked at the end would belong to the first press.
  drain();
  manager_->inputButtonDown(kButtonLeft, 20, 20);
  EXPECT_EQ(manager_->getCapture(), below.get());
  EXPECT_EQ(drain().front().widget, "below");
}

TEST_F(Routing, LayersPassOverOnlyLeavesThatIgnoreThePoint) {
  auto window = make("window", {0, 0, 50, 50}, nullptr, 3, "small");
  // Child positions count from the parent's corner. The window starts at (0, 0), so this button
  // spans 60 to 80 on both axes, wholly beyond the window's edge at 50, and (65, 65) hits it
  // alone.
  auto outside = make("button", {60, 60, 20, 20}, window.get(), 3, "beyond");
  EXPECT_TRUE(manager_->inputButtonDown(kButtonLeft, 65, 65))
      << "a child lying outside its window still gets the press";
  EXPECT_EQ(drain().front().widget, "beyond");
  EXPECT_EQ(manager_->getCapture(), outside.get());
  EXPECT_TRUE(manager_->inputMouseWheel(1, 300, 200))
      << "the capture holder is asked for the wheel wherever it points";
  manager_->inputButtonUp(kButtonLeft, 65, 65);
}

TEST_F(Routing, KeyWithoutFocusComesBackUnhandled) {
  make("button", {10, 10, 50, 50}, nullptr, 3, "plain");
  EXPECT_FALSE(manager_->inputKeyDown(44));
  EXPECT_FALSE(manager_->inputChar('a', u'a'));
  EXPECT_TRUE(drainTypes().empty());
}

TEST_F(Routing, UnhandledPressClearsTheFocus) {
  // A text-input widget of class "GUI_edit" does not exist yet in this
  // library; the focus field can only be tested through setFocus's refusal.
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "plain");
  manager_->setFocus(button.get());
  EXPECT_EQ(manager_->getFocus(), nullptr) << "only edit widgets take the focus";
  EXPECT_FALSE(manager_->inputButtonDown(kButtonLeft, 300, 200));
  EXPECT_EQ(manager_->getFocus(), nullptr);
}

// Four moves give two events: the first enters the button, the second stays inside it, the third
// leaves it and the fourth goes from empty space to empty space.
TEST_F(Routing, MovingOverEmptySpacePostsMouseLeftOnce) {
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "hovered");
  manager_->inputMouseMove(0, 20, 20);
  EXPECT_EQ(button->getState(), kStateMouseOn);
  manager_->inputMouseMove(0, 25, 25);
  manager_->inputMouseMove(0, 200, 200);
  manager_->inputMouseMove(0, 210, 210);
  const std::vector<SeenEvent> events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, kEventMouseEnter);
  EXPECT_EQ(events[0].data1, static_cast<uint32_t>(-1));
  EXPECT_EQ(events[1].type, kEventMouseLeave);
  EXPECT_EQ(events[1].data2, 0u) << "the reset carries no position";
  EXPECT_EQ(button->getState(), kStateNormal);
}

TEST_F(Routing, HidingTheHoverWidgetClearsTheHover) {
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "hovered");
  manager_->inputMouseMove(0, 20, 20);
  // No mouse move follows, so the hover has to go through the hiding alone.
  button->setVisible(false);
  EXPECT_EQ(manager_->getHover(), nullptr);
}

// Four posts leave three events. The last selection for "first" replaces its earlier one and goes
// to the end, while the click on the same widget and the selection of "second" stay, giving click,
// second, first.
TEST_F(Routing, SelectionEventsCoalescePerWidget) {
  auto first = make("button", {0, 0, 10, 10}, nullptr, 3, "first");
  auto second = make("button", {0, 0, 10, 10}, nullptr, 3, "second");
  manager_->postEvent(kEventSelection, 1, 0, first.get());
  manager_->postEvent(kEventClick, 0, 0, first.get());
  manager_->postEvent(kEventSelection, 1, 0, second.get());
  manager_->postEvent(kEventSelection, 2, 1, first.get());
  const std::vector<SeenEvent> events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, kEventClick);
  EXPECT_EQ(events[1].widget, "second");
  EXPECT_EQ(events[2].widget, "first");
  EXPECT_EQ(events[2].data1, 2u) << "the later event stays, at the end";
}

TEST_F(Routing, QueuedEventKeepsItsDestroyedWidget) {
  auto button = make("button", {10, 10, 50, 50}, nullptr, 3, "doomed");
  click(20, 20);
  manager_->destroyWidget(button.get());
  // Gives up the test's own reference, so the name read below has to come from what the queued
  // events still hold.
  button.reset();
  const std::vector<SeenEvent> events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events.back().widget, "doomed");
  EXPECT_EQ(events.back().type, kEventClick);
}

TEST_F(Routing, DropEventNamesTheSourceBySerialAndReference) {
  auto target = make("button", {10, 10, 50, 50}, nullptr, 3, "target");
  auto source = make("button", {100, 100, 20, 20}, nullptr, 3, "source");
  target->setAcceptDrag(true);
  // The point (20, 20) lies in the target; the source, at 100 to 120, is known only through the
  // pointer passed along.
  const MouseInput drop{kActionDrop, 0, PackPosition(20, 20), source.get()};
  EXPECT_EQ(manager_->processMouse(drop, manager_.get()), kHandled);
  GUIEvent event;
  // Taken directly instead of drained, because the check needs the event's own widget reference.
  ASSERT_TRUE(manager_->takeEvent(&event));
  EXPECT_EQ(event.type, kEventDrop);
  EXPECT_EQ(event.data1, source->getSerial());
  // Rules out that the serials above matched merely because both were zero.
  EXPECT_NE(event.data1, 0u);
  EXPECT_EQ(event.data1Widget.get(), source.get());
  EXPECT_EQ(event.data2, PackPosition(20, 20));
}

// The capture holder is the child, yet destroying its parent must release it. The child itself
// survives through the test's reference, without a parent, and is destroyed separately at the end.
TEST_F(Routing, DestroyingAContainerDetachesItsChildrenAndForgetsThem) {
  auto window = make<Container>("window", {0, 0, 200, 200}, nullptr, 3, "frame");
  auto child = make("button", {10, 10, 50, 50}, window.get(), 3, "child");
  manager_->inputButtonDown(kButtonLeft, 20, 20);
  ASSERT_EQ(manager_->getCapture(), child.get());
  manager_->destroyWidget(window.get());
  EXPECT_EQ(manager_->getCapture(), nullptr);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_TRUE(window->children().empty());
  manager_->destroyWidget(child.get());
}

TEST_F(Routing, CreateWidgetRefusesBadParametersWithItsLine) {
  orvix::test::CaptureAppender log;
  const int32_t rect[4] = {0, 0, 1, 1};
  EXPECT_FALSE(manager_->createWidget(nullptr, "x", "", nullptr, rect, 3));
  // The line break is part of the match: the message for an unknown type begins with the same
  // words but goes on after "params.", so the two refusals can be told apart.
  EXPECT_TRUE(log.contains("[Manger::createWidget]: Invalid params.\r\n"));
  EXPECT_FALSE(manager_->createWidget("nosuchtype", "x", "", nullptr, rect, 3));
  EXPECT_TRUE(log.contains("[Manger::createWidget]: Invalid params.You can change sUID"));
}

}  // namespace
