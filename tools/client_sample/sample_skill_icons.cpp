// The skill book's icon sheet of the sample set.
#include "sample_skill_icons.h"

#include <cstdlib>
#include <string>

#include "sample_screen.h"
#include "shape_icon_sheet.h"

namespace orvix::sample {

namespace {

// A flame: a disc with a point above it.
bool flame(int64_t dx, int64_t dy, int64_t r) {
  const int64_t below = dy - r / 5;
  return 25 * (dx * dx + below * below) <= 9 * r * r ||
         (dy <= 0 && 10 * dy >= -9 * r && 10 * std::llabs(dx) * r <= 6 * r * (r + dy));
}
// A blade upright with its cross-guard.
bool sword(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx);
  return (6 * x <= r && 10 * std::llabs(dy) <= 9 * r) ||
         (10 * x <= 6 * r && 10 * std::llabs(dy - r / 3) <= r);
}
// A shield: a square top over a point.
bool shield(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = 10 * std::llabs(dx);
  if (10 * dy < -8 * r || 10 * dy > 9 * r) return false;
  return dy <= 0 ? x <= 7 * r : x <= 7 * r - 7 * 10 * dy / 9;
}
// A burst: the two diagonals and the middle.
bool burst(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx), y = std::llabs(dy);
  return 10 * (x > y ? x : y) <= 9 * r &&
         (4 * std::llabs(x - y) <= r || 25 * (x * x + y * y) <= r * r);
}

// The sample's skills 1 to 4: a fire strike, a blade, the passive guard
// and a burst.
constexpr ShapeIcon kSkillIcons[kSkillIconCount] = {
    {flame, {0xF0, 0x70, 0x20, 0xFF}},
    {sword, {0x70, 0xC8, 0xF0, 0xFF}},
    {shield, {0x50, 0xC0, 0x50, 0xFF}},
    {burst, {0xC0, 0x60, 0xF0, 0xFF}},
};

bool makeSkillIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return MakeShapeIconSheet(kSkillIcons, "skill icons", entry, bytes, error);
}

}  // namespace

Rgba SkillIconColour(uint32_t index) {
  return index < kSkillIconCount ? kSkillIcons[index].colour : kIconBack;
}

bool DrawSkillIconSheet(uint32_t cell, Canvas& canvas) {
  return DrawShapeIconSheet(kSkillIcons, cell, canvas);
}

void AddSkillIconMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"skillicons", &makeSkillIcons});
}

}  // namespace orvix::sample
