// The skill book's icon sheet of the sample set.
#include "sample_skill_icons.h"

#include <cstdlib>
#include <string>

#include "sample_screen.h"

namespace orvix::sample {

namespace {

// Shapes in doubled coordinates from the icon's middle (dx, dy run from
// -(side - 1) to side - 1 in steps of 2) within the radius r; every shape
// covers the middle.
using SkillShape = bool (*)(int64_t dx, int64_t dy, int64_t r);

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

struct SkillIconKind {
  SkillShape shape;
  Rgba colour;
};

// The sample's skills 1 to 4: a fire strike, a blade, the passive guard
// and a burst.
constexpr SkillIconKind kSkillIcons[kSkillIconCount] = {
    {flame, {0xF0, 0x70, 0x20, 0xFF}},
    {sword, {0x70, 0xC8, 0xF0, 0xFF}},
    {shield, {0x50, 0xC0, 0x50, 0xFF}},
    {burst, {0xC0, 0x60, 0xF0, 0xFF}},
};

void drawSkillIcon(Canvas& canvas, uint32_t index, uint32_t cell) {
  const auto left = static_cast<int32_t>(index * cell);
  const auto side = static_cast<int32_t>(cell);
  canvas.fill(left, 0, side, side, kIconBack);
  canvas.frame(left, 0, side, side, kIconFrame);
  const int64_t radius = side - 4;
  for (int32_t y = 1; y < side - 1; ++y)
    for (int32_t x = 1; x < side - 1; ++x)
      if (kSkillIcons[index].shape(2 * x + 1 - side, 2 * y + 1 - side, radius))
        canvas.fill(left + x, y, 1, 1, kSkillIcons[index].colour);
}

bool makeSkillIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  const std::string word = entry.arguments.size() == 1 ? entry.arguments[0] : "";
  const bool digits = !word.empty() && word.size() <= 2 &&
                      word.find_first_not_of("0123456789") == std::string::npos;
  Canvas canvas(0, 0);
  if (!digits || !DrawSkillIconSheet(static_cast<uint32_t>(std::stoul(word)), canvas)) {
    error = "the skill icons want the side of an icon, 8 to 64";
    return false;
  }
  if (!EncodePng(canvas, bytes)) {
    error = "the skill icon sheet was not drawn";
    return false;
  }
  return true;
}

}  // namespace

Rgba SkillIconColour(uint32_t index) {
  return index < kSkillIconCount ? kSkillIcons[index].colour : kIconBack;
}

bool DrawSkillIconSheet(uint32_t cell, Canvas& canvas) {
  if (cell < 8 || cell > 64) return false;
  canvas = Canvas(cell * kSkillIconCount, cell);
  for (uint32_t index = 0; index < kSkillIconCount; ++index) drawSkillIcon(canvas, index, cell);
  return true;
}

void AddSkillIconMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"skillicons", &makeSkillIcons});
}

}  // namespace orvix::sample
