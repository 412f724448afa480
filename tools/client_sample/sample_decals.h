#pragma once
// The footprints' picture of the sample set: the decal that a character's
// step leaves on the valley's soft ground, computed in code (a pair of
// prints, each a sole and a heel of dark earth, on a clear ground, their
// edges soft), so every run writes the same bytes.
#include <vector>

#include "png_raster.h"
#include "sample_makers.h"

namespace orvix::sample {

// The footprint's side in pixels.
inline constexpr uint32_t kFootprintSide = 32;

// The footprint picture: kFootprintSide square, the toes towards its top,
// the left print a little ahead; clear (alpha 0) outside the prints.
Canvas FootprintPicture();

// Appends the footprint's maker, "footprint-picture" (no words).
void AddDecalMakers(std::vector<SampleMakerRow>& rows);

}  // namespace orvix::sample
