#pragma once
// The emote icons of the sample set: one sheet of the action grid's two
// faces and two actions (icon ids 6201 to 6204 of icon.xml) and the three
// owned emotes' (6301 to 6303) in a row, each a shape of its own colour on
// the dark framed square of the main screen's icons. Computed, so the same
// side always gives the same pixels.
#include <cstdint>
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint32_t kActionIconCount = 4;
inline constexpr uint32_t kEmoteBookIconCount = 3;
inline constexpr uint32_t kEmoteIconCount = kActionIconCount + kEmoteBookIconCount;

// The icon table's id of the icon at index on the sheet (0 to 6): the
// grid's first, then the book's.
int32_t EmoteIconId(uint32_t index);

// The colour of the shape of icon index, which covers the icon's middle;
// the back colour of the main screen's icons for any other index.
Rgba EmoteIconColour(uint32_t index);

// The maker "emoteicons" (word: the icon's side), writing PNG.
void AddEmoteIconMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
