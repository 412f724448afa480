#pragma once
// The probe's tests' fixture: a private Xvfb and, on it, a window of our
// own of 200 x 100 at the screen's corner, mapped before the test starts.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/x_display_server.h"

namespace x_probe_test {

// True once the window's MapNotify came (it selects StructureNotifyMask);
// false after ten seconds without.
inline bool AwaitMapped(Display* display, Window window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    if (XCheckTypedWindowEvent(display, window, MapNotify, &event)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

class ProbeWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 200, kHeight = 100;

  // The events the window reports besides its structure's.
  explicit ProbeWindowTest(long events) : events_(events) {}

  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(&error)) << error;
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    window_ =
        XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, kWidth, kHeight, 0, 0, 0);
    XSelectInput(display_, window_, events_ | StructureNotifyMask);
    XMapRaised(display_, window_);
    ASSERT_TRUE(AwaitMapped(display_, window_));
    XSync(display_, False);
  }
  void TearDown() override {
    if (display_ != nullptr) XCloseDisplay(display_);
    server_.stop();
  }

  orvix::test::XDisplayServer server_;
  Display* display_ = nullptr;
  Window window_ = 0;

 private:
  long events_;
};

}  // namespace x_probe_test
