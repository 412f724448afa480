#pragma once
// The sample's static models, built in code and written by the engine's own
// model writer: "ground", a flat square on y = 0 facing up made of 16 x 16
// cells, and "box", a cube standing on y = 0; each of the given side, one
// sub-mesh with one skin reference. The keyframe form (what the scene's
// keyframe model node draws) holds the same shape as its one frame, played
// by the action "still". The valley's shapes (sample_valley.h) are made the
// same way.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::sample {

// False for an unknown shape, a side that is not a positive number, or a
// model the writer refuses.
bool MakeSampleModel(const std::string& shape, const std::string& side, const std::string& skin,
                     std::vector<uint8_t>& bytes, bool keyframe = false);

}  // namespace orvix::sample
