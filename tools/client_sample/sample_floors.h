#pragma once
// The floors a manifest line gives, as the navigation mesh writer takes
// them: four corners each, a sloped one followed by "rise" and the heights
// of its corners (see manifest.txt). For the generator's own sources: it
// needs the tests' folder on the include path.
#include <string>
#include <vector>

#include "support/navmesh_writer.h"

namespace orvix::sample {

// The floors of words the manifest's parser checked, on y = 0.
std::vector<orvix::test::NavFloor> SampleNavFloors(const std::vector<std::string>& words);

// The height at (x, z) of the highest floor holding the point, or 0 beside
// them all.
float SampleFloorsHeight(const std::vector<orvix::test::NavFloor>& floors, float x, float z);

}  // namespace orvix::sample
