#pragma once
// The sample's packed large-format terrain, written by the patch writer:
// flat patches on y = 0 of one detail, whose texture fills the ground, and
// white light maps.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// The packed patch "t<c>.<r>.p" of the column and row, its one detail the
// texture of the served name (a leading "/" is added).
bool MakeSampleTerrainPatch(int32_t column, int32_t row, const std::string& texture,
                            std::vector<uint8_t>& bytes);
// The patches' light map: white.
std::vector<uint8_t> SampleTerrainLightMap();

}  // namespace orvix::sample
