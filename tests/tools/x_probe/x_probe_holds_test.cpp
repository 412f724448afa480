// "holds RRGGBB X Y WIDTH HEIGHT" of ov_x_probe, with which scripts/run
// waits for a colour to show somewhere in an area (a list row's text, a
// bar): a window of our own is filled with a colour and a square of
// another, and the probe answers whether the area holds a pixel within 24
// of the colour in each channel; an area off the screen is refused.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>

#include "probe_run.h"
#include "probe_window_test.h"

namespace {

using x_probe_test::RunProbe;

class XProbeHolds : public x_probe_test::ProbeWindowTest {
 protected:
  XProbeHolds() : ProbeWindowTest(NoEventMask) {}
  int holds(const char* colour, int x, int y, int width, int height) {
    return RunProbe({"holds", colour, std::to_string(x), std::to_string(y), std::to_string(width),
                     std::to_string(height)});
  }
};

TEST_F(XProbeHolds, AnswersWhetherTheAreaShowsTheColour) {
  // A grey window with a yellow square of 10 at 150, 40.
  XSetWindowBackground(display_, window_, 0x808080);
  XClearWindow(display_, window_);
  GC gc = XCreateGC(display_, window_, 0, nullptr);
  XSetForeground(display_, gc, 0xf8f13f);
  XFillRectangle(display_, window_, gc, 150, 40, 10, 10);
  XFreeGC(display_, gc);
  XSync(display_, False);
  struct Case {
    const char* colour;
    int x, y, width, height;
    int code;
  };
  const Case cases[] = {
      {"f8f13f", 0, 0, kWidth, kHeight, 0},  // the square in the area
      {"f0e850", 0, 0, kWidth, kHeight, 0},  // within 24 in each channel
      {"f8f13f", 0, 0, 150, kHeight, 1},     // left of the square
      {"f8f13f", 159, 49, 1, 1, 0},          // its last pixel
      {"f8f13f", 160, 50, 40, 40, 1},        // past it
      {"599800", 0, 0, kWidth, kHeight, 1},  // a colour nowhere
      {"c0c000", 0, 0, kWidth, kHeight, 1},  // one channel too far
  };
  for (const Case& c : cases)
    EXPECT_EQ(holds(c.colour, c.x, c.y, c.width, c.height), c.code)
        << c.colour << " at " << c.x << " " << c.y << " " << c.width << " x " << c.height;
  const int width = DisplayWidth(display_, DefaultScreen(display_));
  EXPECT_EQ(holds("808080", width - 5, 0, 10, 10), 1) << "past the right edge";
  EXPECT_EQ(holds("808080", 0, 0, 0, 10), 1) << "an empty area";
}

}  // namespace
