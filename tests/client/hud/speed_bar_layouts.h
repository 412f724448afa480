#pragma once
// The action bars' layout files: a frame "speedbar.window" holding the
// eight-cell grid, the six buttons and the two labels, in the horizontal,
// collapsed, vertical and mirrored forms, with any one control left out.
#include <string>
#include <vector>

#include "support/layout_writer.h"

namespace client::hud::test {

inline const std::vector<std::string>& SpeedBarControls() {
  static const std::vector<std::string> names = {"speedbar.window",
                                                 "speedbar.cell",
                                                 "speedbar.button.up",
                                                 "speedbar.button.down",
                                                 "speedbar.button.flex",
                                                 "speedbar.button.changevh",
                                                 "speedbar.button.flexspeedbar",
                                                 "speedbar.button.close",
                                                 "speedbar.label_head",
                                                 "speedbar.label.tail"};
  return names;
}

// The layout of a frame at (x, y) of the size, without the named control
// (a missing frame leaves the other controls at the top level).
inline std::string SpeedBarLayout(int32_t x, int32_t y, int32_t width, int32_t height,
                                  const std::string& without, const std::string& caption) {
  using orvix::test::LayoutControl;
  std::vector<LayoutControl> children;
  LayoutControl grid{"cell", "speedbar.cell", {2, 2, 8 * 20, 20}, {}, "", "items"};
  grid.attributes = {{"cellwidth", "20"}, {"cellheight", "20"}, {"count", "8"}};
  children.push_back(grid);
  const char* const buttons[] = {"speedbar.button.up",           "speedbar.button.down",
                                 "speedbar.button.flex",         "speedbar.button.changevh",
                                 "speedbar.button.flexspeedbar", "speedbar.button.close"};
  int32_t at = 0;
  for (const char* name : buttons) children.push_back({"button", name, {170 + 4 * at++, 2, 4, 4}});
  children.push_back({"label", "speedbar.label_head", {0, 0, 2, 2}});
  children.push_back({"label", "speedbar.label.tail", {190, 0, 2, 2}});
  std::vector<LayoutControl> kept;
  for (const LayoutControl& child : children)
    if (child.id != without) kept.push_back(child);
  if (without == "speedbar.window") {
    LayoutControl window{"window", "speedbar.frame", {x, y, width, height}, {}, caption};
    window.children = kept;
    return orvix::test::WriteAttributeLayout({window});
  }
  LayoutControl window{"window", "speedbar.window", {x, y, width, height}, {}, caption};
  window.children = kept;
  return orvix::test::WriteAttributeLayout({window});
}

}  // namespace client::hud::test
