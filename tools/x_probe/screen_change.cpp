/*
 * Compares a saved screenshot with the live screen and counts the pixels that moved beyond a
 * tolerance. The picture is loaded and its size checked before the screen is read, so a bad file
 * or area ends the call early.
 */
#include "screen_change.h"

#include <cstdio>
#include <vector>

#include "support/login_dialog_places.h"
#include "support/png_picture.h"

namespace orvix::test {

int64_t ChangedPixels(ScreenReader& screen, const std::string& png, const ScreenRect& area,
                      int tolerance) {
  PngPicture before;
  if (!before.load(png)) {
    std::fprintf(stderr, "ov_x_probe: %s is not a PNG picture that can be read\n", png.c_str());
    return -1;
  }
  // The sums are made in 64 bits, since x + width could overflow an int and pass the test.
  const bool covered = area.x >= 0 && area.y >= 0 && area.width > 0 && area.height > 0 &&
                       int64_t{area.x} + area.width <= before.width &&
                       int64_t{area.y} + area.height <= before.height;
  if (!covered) {
    std::fprintf(stderr, "ov_x_probe: %s (%d x %d) does not cover the area %d %d %d %d\n",
                 png.c_str(), before.width, before.height, area.x, area.y, area.width, area.height);
    return -1;
  }
  std::vector<uint32_t> now;
  if (!screen.area(area, now)) {
    std::fprintf(stderr, "ov_x_probe: the screen cannot be read at %d %d %d %d\n", area.x, area.y,
                 area.width, area.height);
    return -1;
  }
  int64_t changed = 0;
  // The screen pixels start at the area's corner, the picture's at the root's: in an area 10 wide
  // at 100, 50, the pixel x 3, y 2 is now[23] and before.at(103, 52).
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x)
      if (!NearColour(now[static_cast<size_t>(y) * area.width + x],
                      before.at(area.x + x, area.y + y), tolerance))
        ++changed;
  return changed;
}

}  // namespace orvix::test
