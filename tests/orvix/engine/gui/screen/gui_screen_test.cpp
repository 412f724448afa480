// The toolkit on a real window: clicks, drags, wheel notches and keys sent
// through XTest to the SDL window reach the widgets through the test host.
#include <X11/keysym.h>

#include "orvix/engine/gui/gui_scrollbar.h"
#include "support/gui_test_fixture.h"
#include "support/gui_test_host.h"
#include "support/screen_reader.h"

namespace {

using namespace orvix::engine;
using orvix::test::GuiTest;
using orvix::test::GuiTestHost;
using orvix::test::ScreenRect;
using orvix::test::SeenEvent;

// Used both to open the window and to find it on the screen, so the two calls cannot disagree.
constexpr const char* kTitle = "gui screen test";

// Input takes the whole way round: the screen reader sends it to the X server, the window receives
// it, and the host passes it to the manager while pumping. Nothing arrives without a pump, so each
// case waits for a visible effect before it checks.
class GuiScreen : public GuiTest {
 public:
  // The base set-up comes first because the host is built on its manager. The window must then be
  // found before any pointing, since that fills in the position which window points are added to.
  void SetUp() override {
    GuiTest::SetUp();
    host_ = std::make_unique<GuiTestHost>(*manager_);
    ASSERT_TRUE(host_->open(kTitle));
    ASSERT_TRUE(screen_.open());
    ASSERT_TRUE(host_->pumpUntil([this] { return screen_.findWindow(kTitle, where_); }))
        << "the window never showed";
    // Moves are reported from where the pointer enters the window.
    pointAt(1, 1);
    host_->pumpUntil([this] { return manager_->getHover() == nullptr; }, 200);
    drain();
  }
  // The host was given a reference to the manager, so it goes before the base class tears down.
  void TearDown() override {
    host_.reset();
    GuiTest::TearDown();
  }

  void pointAt(int x, int y) { screen_.moveTo(where_.x + x, where_.y + y); }
  // A left click at the window point, pumped until the release arrived.
  void clickAt(int x, int y) {
    pointAt(x, y);
    screen_.button(true);
    screen_.button(false);
    // The capture is also null before the press has arrived, so the queue must hold something as
    // well.
    host_->pumpUntil([this] { return manager_->getCapture() == nullptr && manager_->hasEvents(); });
  }
  // Enter and leave events are left out because they depend on where the pointer was before, not
  // on the click under test.
  std::vector<uint32_t> typesOf(const std::vector<SeenEvent>& events, const char* widget) {
    std::vector<uint32_t> types;
    for (const SeenEvent& event : events)
      if (event.widget == widget && event.type != kEventMouseEnter &&
          event.type != kEventMouseLeave)
        types.push_back(event.type);
    return types;
  }

  std::unique_ptr<GuiTestHost> host_;
  orvix::test::ScreenReader screen_;
  ScreenRect where_;
};

TEST_F(GuiScreen, ClickPostsPressLeftDownAndClickThenADoubleClick) {
  make("button", {20, 20, 80, 30}, nullptr, 3, "ok");
  clickAt(40, 30);
  EXPECT_EQ(typesOf(drain(), "ok"),
            (std::vector<uint32_t>{kEventPressed, kEventLeftDown, kEventClick}));
  // Moves the fixture's clock by hand between the clicks; the second click then posts a double
  // click in place of the click, not in addition to it.
  clock_.advance(100);
  clickAt(40, 30);
  EXPECT_EQ(typesOf(drain(), "ok"),
            (std::vector<uint32_t>{kEventPressed, kEventLeftDown, kEventDoubleClick}));
}

// The label is never disabled here: as created, it lets the press through although it lies in the
// higher layer.
TEST_F(GuiScreen, ClickOnADisabledLabelReachesTheWidgetBelow) {
  make("button", {20, 80, 80, 30}, nullptr, 3, "under");
  make("label", {20, 80, 80, 30}, nullptr, 5, "note");
  clickAt(40, 90);
  const std::vector<SeenEvent> events = drain();
  EXPECT_TRUE(typesOf(events, "note").empty());
  EXPECT_EQ(typesOf(events, "under"),
            (std::vector<uint32_t>{kEventPressed, kEventLeftDown, kEventClick}));
}

// The window is grabbed at (160, 60), which is (10, 40) from its corner, and keeps that offset: a
// pointer at (180, 70) puts it at (170, 30). Past the root's right edge the pointer counts as
// being at kWidth, so x ends at kWidth - 10, which is what 170 + kWidth - 180 gives.
TEST_F(GuiScreen, MovableWindowFollowsTheDragAndStopsAtTheRootEdge) {
  auto window = make<GUI_window>("window", {150, 20, 100, 60}, nullptr, 3, "mover");
  window->setMovable(true);
  pointAt(160, 60);
  screen_.button(true);
  // The drag starts only once the press has been taken, so the wait comes before the pointer moves
  // on.
  ASSERT_TRUE(host_->pumpUntil([&] { return manager_->getCapture() == window.get(); }));
  pointAt(180, 70);
  EXPECT_TRUE(host_->pumpUntil([&] { return window->getX() == 170 && window->getY() == 30; }))
      << window->getX() << "," << window->getY();
  pointAt(GuiTestHost::kWidth + 60, 70);
  EXPECT_TRUE(host_->pumpUntil([&] { return window->getX() == 170 + GuiTestHost::kWidth - 180; }))
      << "stops where the pointer leaves the root: " << window->getX();
  screen_.button(false);
  host_->pumpUntil([&] { return manager_->getCapture() == nullptr; });
}

TEST_F(GuiScreen, WheelNotchOverAScrollBarPostsTheNewAndOldPosition) {
  auto bar = make<GUI_scrollbar>("scrollbar", {280, 100, 15, 120}, nullptr, 3, "bar");
  bar->setMax(10);
  bar->setPosition(5, false, false);
  pointAt(287, 150);
  // Waits until the pointer is over the bar, then the drain drops the events this caused before
  // the notch is sent.
  host_->pumpUntil([&] { return manager_->getHover() == bar.get(); });
  drain();
  screen_.wheel(-1);
  ASSERT_TRUE(host_->pumpUntil([&] { return bar->getPosition() != 5; }));
  const std::vector<SeenEvent> events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().type, kEventScroll);
  EXPECT_EQ(events.back().data1, 6u) << "a notch towards the user moves one position on";
  EXPECT_EQ(events.back().data2, 5u);
}

TEST_F(GuiScreen, KeyWithoutFocusComesBackUnhandled) {
  make("button", {20, 20, 80, 30}, nullptr, 3, "ok");
  // The pointer rests on the button, which shows that hovering alone does not make a widget
  // receive keys.
  pointAt(40, 30);
  ASSERT_TRUE(screen_.key(XK_a, true));
  screen_.key(XK_a, false);
  // The answer comes back through the host's pump, so the list must be filled before its front is
  // read.
  ASSERT_TRUE(host_->pumpUntil([&] { return !host_->keyAnswers().empty(); }));
  EXPECT_FALSE(host_->keyAnswers().front());
}

}  // namespace
