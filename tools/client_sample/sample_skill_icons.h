#pragma once
// The skill book's icons of the sample set: one sheet of the four sample
// skills' icons in a row (icon ids 3001 to 3004 of icon.xml), each a shape
// of its own colour on the dark framed square of the main screen's icons.
// Computed, so the same side always gives the same pixels.
#include <cstdint>
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

inline constexpr uint32_t kSkillIconCount = 4;
// The icon table's id of the first skill's icon; the others follow.
inline constexpr int32_t kFirstSkillIconId = 3001;

// The colour of the shape of skill icon index (0 to 3), which covers the
// icon's middle; the back colour of the main screen's icons for any other.
Rgba SkillIconColour(uint32_t index);

// The sheet: the four icons of side cell left to right. False for a side
// outside 8 to 64.
bool DrawSkillIconSheet(uint32_t cell, Canvas& canvas);

// The maker "skillicons" (word: the icon's side), writing PNG.
void AddSkillIconMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
