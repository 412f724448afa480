// "click X Y" and "rightclick X Y" of ov_x_probe, as scripts/run uses them
// on the inventory's cells: a window of our own at the screen's corner
// records the button presses that reach it, with their place.
#include <X11/Xlib.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "probe_run.h"
#include "probe_window_test.h"

namespace {

using x_probe_test::RunProbe;

struct Press {
  unsigned int button;
  int x, y;
  bool operator==(const Press&) const = default;
};

class XProbeButtons : public x_probe_test::ProbeWindowTest {
 protected:
  XProbeButtons() : ProbeWindowTest(ButtonPressMask) {}

  // The presses that reach the window until count came or five seconds
  // passed.
  std::vector<Press> presses(size_t count) {
    std::vector<Press> seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.size() < count && std::chrono::steady_clock::now() < deadline) {
      XEvent event;
      if (!XCheckTypedWindowEvent(display_, window_, ButtonPress, &event)) {
        pollfd ready{ConnectionNumber(display_), POLLIN, 0};
        poll(&ready, 1, 20);
        continue;
      }
      seen.push_back({event.xbutton.button, event.xbutton.x, event.xbutton.y});
    }
    return seen;
  }
};

TEST_F(XProbeButtons, ClickPressesTheLeftButtonAndRightclickTheRightOneWhereAsked) {
  ASSERT_EQ(RunProbe({"click", "20", "30"}), 0);
  ASSERT_EQ(RunProbe({"rightclick", "150", "60"}), 0);
  EXPECT_EQ(presses(2), (std::vector<Press>{{1, 20, 30}, {3, 150, 60}}));
}

TEST_F(XProbeButtons, AClickWithoutItsPlaceIsRefused) {
  EXPECT_EQ(RunProbe({"rightclick", "20"}), 2);
  EXPECT_EQ(RunProbe({"click"}), 2);
}

}  // namespace
