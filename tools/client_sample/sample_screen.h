#pragma once
// The main screen's pictures of the sample set: the sheet of the action
// bars' skill and item icons and the inventory's item icons (simple shapes, each in a colour of its
// own on a dark framed square) and the maps' loading picture (a valley under a sky: sun, far
// mountains, a meadow with a lake in the middle, near hills with trees and a path). Both are
// computed, and the same size always gives the same pixels.
#include <cstdint>
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint32_t kIconSheetColumns = 4;
inline constexpr uint32_t kIconCount = 14;
inline constexpr uint32_t kIconSheetRows = (kIconCount + kIconSheetColumns - 1) / kIconSheetColumns;
// The icon's square behind its shape and its frame.
inline constexpr Rgba kIconBack{0x18, 0x20, 0x28, 0xFF};
inline constexpr Rgba kIconFrame{0x90, 0x98, 0xA8, 0xFF};
// The loading picture's lake, which holds the picture's middle.
inline constexpr Rgba kLoadingLake{0x2C, 0x68, 0xA8, 0xFF};

// The colour of the shape of icon index (0 to kIconCount - 1), which
// covers the icon's middle; the back colour for any other index.
Rgba IconColour(uint32_t index);

// The sheet: kIconSheetColumns x kIconSheetRows icons of side cell, left
// to right, top to bottom (the last row's free places left blank). False for a side outside 8
// to 64.
bool DrawIconSheet(uint32_t cell, Canvas& canvas);

// The loading picture of the size; false for a width or height outside 64
// to 512.
bool DrawLoadingPicture(uint32_t width, uint32_t height, Canvas& canvas);

// The makers "icons" (words: the icon's side) and "landscape" (words: the
// width and the height), both writing PNG, and those of the skill and
// item tables (sample_bar_tables.h).
void AddScreenMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
