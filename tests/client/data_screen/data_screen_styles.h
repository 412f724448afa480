#pragma once
// What the screen checks of the data tables share: a colour as the window
// system shows a pixel, and the style parts of a plain cell grid.
#include <cstdint>
#include <string>
#include <vector>

#include "screen_gui_fixture.h"

namespace orvix::test {

// 0xRRGGBB of a pixel as the window system shows the window.
inline uint32_t PackedRgb(const Rgba& colour) {
  return static_cast<uint32_t>(colour[0]) << 16 | static_cast<uint32_t>(colour[1]) << 8 |
         static_cast<uint32_t>(colour[2]);
}

// A cell grid drawn with one part of the style image for its body and its
// eight edges, and another for its selection frame.
inline std::vector<StyleChildPlan> PlainCellStyle(const char* body, const char* select) {
  std::vector<StyleChildPlan> cell = {StylePart("bodysquar", body), StylePart("select", select)};
  for (int edge = 0; edge < 8; ++edge)
    cell.push_back(StylePart("edge" + std::to_string(edge), body));
  return cell;
}

}  // namespace orvix::test
