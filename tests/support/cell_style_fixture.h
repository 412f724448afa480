#pragma once
// The item cell grid's style for tests, fuzz targets and benchmarks: a
// "cell" style with all twelve named rectangles of one picture, 128 x 64
// texels: the cell body, the selection frame, the lock and the highlight
// side by side on the top row, the eight edges on the bottom row.
#include <string>
#include <vector>

#include "support/gui_style_writer.h"

namespace orvix::test {

inline StyleGroupPlan CellStyleGroup(const std::string& name = "items",
                                     const std::string& image = "gui/cells.png") {
  StylePlan style{name, "", image, {}};
  style.children = {StylePart("bodysquar", "0,0,32,32"), StylePart("select", "32,0,32,32"),
                    StylePart("lock", "64,0,32,32"), StylePart("active", "96,0,32,32")};
  for (int edge = 0; edge < 8; ++edge)
    style.children.push_back(
        StylePart("edge" + std::to_string(edge), std::to_string(edge * 16) + ",32,16,16"));
  return StyleGroupPlan{"cell", {style}};
}

inline std::string CellStyleXml(const std::string& name = "items",
                                const std::string& image = "gui/cells.png") {
  return WriteGuiStyleXml({CellStyleGroup(name, image)});
}

}  // namespace orvix::test
