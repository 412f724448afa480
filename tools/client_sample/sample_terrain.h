#pragma once
// The sample's packed large-format terrain, written by the patch writer:
// patches on y = 0 (but where the manifest raises the ground) of one
// detail, whose texture fills the ground, and white light maps.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// The packed patch "t<c>.<r>.p" of the column and row, its one detail the
// texture of the served name (a leading "/" is added), its ground raised by
// the floors of the words (in the terrain's coordinates, as a "terrain"
// line of the manifest gives them) and flat on y = 0 beside them.
bool MakeSampleTerrainPatch(int32_t column, int32_t row, const std::string& texture,
                            std::vector<uint8_t>& bytes,
                            const std::vector<std::string>& raised = {});
// The patches' light map: white.
std::vector<uint8_t> SampleTerrainLightMap();

}  // namespace orvix::sample
