// "changed FILE.png X Y WIDTH HEIGHT TOLERANCE" of ov_x_probe, with which
// scripts/run waits until the world has moved on from its first picture:
// a window of our own is pictured, then filled with another colour, and
// the probe counts the pixels of an area that differ from the picture by
// more than the tolerance; a picture it cannot read or that does not
// cover the area is refused.
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "probe_run.h"
#include "probe_window_test.h"
#include "support/temp_dir.h"

namespace {

using x_probe_test::RunProbe;

class XProbeChanged : public x_probe_test::ProbeWindowTest {
 protected:
  XProbeChanged() : ProbeWindowTest(NoEventMask) {}

  // The window filled with a colour (0xRRGGBB on the 24-bit screen).
  void fill(unsigned long colour) {
    XSetWindowBackground(display_, window_, colour);
    XClearWindow(display_, window_);
    XSync(display_, False);
  }
  // What the probe prints for the area, or its exit code in brackets.
  std::string changed(const std::string& picture, int x, int y, int width, int height,
                      int tolerance) {
    std::string printed;
    const int code =
        RunProbe({"changed", picture, std::to_string(x), std::to_string(y), std::to_string(width),
                  std::to_string(height), std::to_string(tolerance)},
                 &printed);
    return code == 0 ? printed : "(" + std::to_string(code) + ")";
  }

  orvix::test::TempDir folder_;
};

TEST_F(XProbeChanged, CountsThePixelsOfTheAreaThatLeftThePicturesColour) {
  const std::string picture = folder_.file("before.png");
  ASSERT_EQ(RunProbe({"shot", picture}), 0);
  EXPECT_EQ(changed(picture, 0, 0, kWidth, kHeight, 24), "0\n") << "nothing drawn since";

  struct Case {
    unsigned long colour;
    int x, y, width, height, tolerance;
    const char* printed;
  };
  const Case cases[] = {
      {0x101010, 0, 0, kWidth, kHeight, 24, "0\n"},      // within the tolerance
      {0x101010, 0, 0, kWidth, kHeight, 8, "20000\n"},   // beyond it
      {0x0000f0, 0, 0, kWidth, kHeight, 24, "20000\n"},  // one channel is enough
      {0xffffff, 150, 50, 100, 100, 24, "2500\n"},       // the window's part of the area
      {0xffffff, kWidth, kHeight, 50, 50, 24, "0\n"},    // beside the window
  };
  for (const Case& c : cases) {
    fill(c.colour);
    EXPECT_EQ(changed(picture, c.x, c.y, c.width, c.height, c.tolerance), c.printed)
        << std::hex << c.colour << std::dec << " at " << c.x << " " << c.y << " " << c.width
        << " x " << c.height << " within " << c.tolerance;
  }
}

TEST_F(XProbeChanged, RefusesAPictureItCannotReadOrThatDoesNotCoverTheArea) {
  const std::string picture = folder_.file("before.png");
  ASSERT_EQ(RunProbe({"shot", picture}), 0);
  const int width = DisplayWidth(display_, DefaultScreen(display_)),
            height = DisplayHeight(display_, DefaultScreen(display_));
  EXPECT_EQ(changed(folder_.file("missing.png"), 0, 0, 10, 10, 24), "(1)");
  const std::string notPicture = folder_.file("text.png");
  { std::ofstream(notPicture) << "not a picture\n"; }
  EXPECT_EQ(changed(notPicture, 0, 0, 10, 10, 24), "(1)");
  EXPECT_EQ(changed(picture, width - 5, 0, 10, 10, 24), "(1)") << "past the right edge";
  EXPECT_EQ(changed(picture, 0, height - 5, 10, 10, 24), "(1)") << "past the bottom";
  EXPECT_EQ(changed(picture, 1, 0, 2147483647, 10, 24), "(1)") << "a width past any screen";
  EXPECT_EQ(changed(picture, -1, 0, 10, 10, 24), "(1)");
  EXPECT_EQ(changed(picture, 0, 0, 0, 10, 24), "(1)") << "an empty area";
  EXPECT_EQ(RunProbe({"changed", picture, "0", "0", "10", "10"}), 2) << "no tolerance";
}

}  // namespace
