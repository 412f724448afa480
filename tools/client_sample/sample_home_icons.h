#pragma once
// The home icons of the sample set: one sheet of the five key kinds'
// icons (the chief and spare keys, the title deed and the gilded chief
// and spare keys, icon ids 6401 to 6405 of icon.xml) and the two rent
// tokens' (6406, 6407) in a row, each a shape of its own colour on the
// dark framed square of the main screen's icons. Computed, so the same
// side always gives the same pixels.
#include <cstdint>
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint32_t kHomeKeyIconCount = 5;
inline constexpr uint32_t kHomePayIconCount = 2;
inline constexpr uint32_t kHomeIconCount = kHomeKeyIconCount + kHomePayIconCount;
inline constexpr uint16_t kFirstHomeIcon = 6401;

// The icon table's id of the icon at index on the sheet (0 to 6): the
// keys' first, then the tokens'.
int32_t HomeIconId(uint32_t index);

// The colour of the shape of icon index, which covers the icon's middle;
// the back colour of the main screen's icons for any other index.
Rgba HomeIconColour(uint32_t index);

// The maker "homeicons" (word: the icon's side), writing PNG.
void AddHomeIconMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
