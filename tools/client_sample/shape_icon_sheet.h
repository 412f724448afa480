#pragma once
// A row of icons, each a shape of its own colour on the dark framed square
// of the main screen's icons; the sheets of the skill book's and the
// crafting's icons. Computed, so the same side always gives the same
// pixels.
#include <cstdint>
#include <span>
#include <string>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

// A shape in doubled coordinates from the icon's middle (dx, dy run from
// -(side - 1) to side - 1 in steps of 2) within the radius r; every shape
// covers the middle.
using IconShape = bool (*)(int64_t dx, int64_t dy, int64_t r);

struct ShapeIcon {
  IconShape shape;
  Rgba colour;
};

// The icons of side cell left to right; false for a side outside 8 to 64.
bool DrawShapeIconSheet(std::span<const ShapeIcon> icons, uint32_t cell, Canvas& canvas);

// A maker's sheet as PNG, the manifest entry's one word its icons' side;
// false with the error naming the icons (what) for a bad word.
bool MakeShapeIconSheet(std::span<const ShapeIcon> icons, const char* what,
                        const ManifestEntry& entry, Bytes& bytes, std::string& error);

}  // namespace orvix::sample
