#pragma once
// How much of the screen changed since a screenshot: scripts/run waits with
// it until the world has moved on from its first picture.
#include <cstdint>
#include <string>

#include "support/screen_reader.h"

namespace orvix::test {

// The pixels of the area (root coordinates, the same in the screenshot)
// whose colour now differs from the PNG's in some channel by more than
// the tolerance; -1, with a line on stderr, when the PNG cannot be read,
// does not cover the area, or the screen cannot be read there.
int64_t ChangedPixels(ScreenReader& screen, const std::string& png, const ScreenRect& area,
                      int tolerance);

}  // namespace orvix::test
