/*
 * Turns checked floor words into floor records and finds the highest ground over a point; the form
 * of the words is not tested again here.
 */
#include "sample_floors.h"

#include <algorithm>

#include "sample_manifest.h"

namespace orvix::sample {

std::vector<orvix::test::NavFloor> SampleNavFloors(const std::vector<std::string>& words) {
  std::vector<orvix::test::NavFloor> floors;
  for (size_t at = 0; at + 4 <= words.size(); at += 4) {
    const auto corner = [&](size_t k) { return static_cast<float>(std::stoi(words[at + k])); };
    orvix::test::NavFloor floor{corner(0), corner(1), corner(2), corner(3), 0.0f};
    if (at + 4 < words.size() && words[at + 4] == "rise") {
      for (size_t k = 0; k < 4; ++k) IsSampleRise(words[at + 5 + k], &floor.rise[k]);
      // With the loop's own four this steps over nine words: the corners, "rise" and the heights.
      at += 5;
    }
    floors.push_back(floor);
  }
  return floors;
}

float SampleFloorsHeight(const std::vector<orvix::test::NavFloor>& floors, float x, float z) {
  bool found = false;
  float height = 0;
  for (const orvix::test::NavFloor& floor : floors) {
    if (x < floor.x0 || x > floor.x1 || z < floor.z0 || z > floor.z1) continue;
    const float y = floor.heightAt(x, z);
    // The first floor holding the point replaces the starting 0; edges count as inside, so a
    // shared edge takes the higher floor.
    height = found ? std::max(height, y) : y;
    found = true;
  }
  return height;
}

}  // namespace orvix::sample
