#pragma once
// The crafting icons of the sample set: one sheet of the four recipes'
// icons (which their products show too, icon ids 6001 to 6004 of
// icon.xml) and the six materials' (6101 to 6106) in a row, each a shape
// of its own colour on the dark framed square of the main screen's icons.
// Computed, so the same side always gives the same pixels.
#include <cstdint>
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint32_t kRecipeIconCount = 4;
inline constexpr uint32_t kMaterialIconCount = 6;
inline constexpr uint32_t kCraftIconCount = kRecipeIconCount + kMaterialIconCount;

// The icon table's id of the icon at index on the sheet (0 to 9): the
// recipes' first, then the materials'.
int32_t CraftIconId(uint32_t index);

// The colour of the shape of icon index, which covers the icon's middle;
// the back colour of the main screen's icons for any other index.
Rgba CraftIconColour(uint32_t index);

// The sheet: the ten icons of side cell left to right. False for a side
// outside 8 to 64.
bool DrawCraftIconSheet(uint32_t cell, Canvas& canvas);

// The maker "crafticons" (word: the icon's side), writing PNG.
void AddCraftIconMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
