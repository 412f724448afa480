// The home icon sheet of the sample set.
#include "sample_home_icons.h"

#include <cstdlib>
#include <string>

#include "sample_screen.h"
#include "shape_icon_sheet.h"

namespace orvix::sample {

namespace {

// A key lying level: a ring at the left, the shaft across the middle and
// two teeth hanging from its right end.
bool key(int64_t dx, int64_t dy, int64_t r) {
  const int64_t ringX = dx + 5 * r / 10;
  const int64_t ring = 100 * (ringX * ringX + dy * dy);
  const bool bow = ring <= 16 * r * r && ring >= 4 * r * r;
  const bool shaft = 10 * dx >= -2 * r && 10 * dx <= 8 * r && 10 * std::llabs(dy) <= r;
  const bool teeth =
      dy >= 0 && 10 * dy <= 4 * r &&
      ((10 * dx >= 4 * r && 10 * dx <= 5 * r) || (10 * dx >= 7 * r && 10 * dx <= 8 * r));
  return bow || shaft || teeth;
}
// A deed: a sheet with a rolled edge at the top.
bool deed(int64_t dx, int64_t dy, int64_t r) {
  const bool sheet = 10 * std::llabs(dx) <= 6 * r && 10 * dy >= -6 * r && 10 * dy <= 8 * r;
  const bool roll = 10 * std::llabs(dx) <= 8 * r && 10 * std::llabs(dy + 7 * r / 10) <= 2 * r;
  return sheet || roll;
}
// A token: a disc with a square hole clear of its middle's edge.
bool token(int64_t dx, int64_t dy, int64_t r) {
  const bool disc = 25 * (dx * dx + dy * dy) <= 16 * r * r;
  const bool hole = 10 * std::llabs(dx) <= 2 * r && 10 * std::llabs(dy) <= 2 * r &&
                    (10 * std::llabs(dx) > r || 10 * std::llabs(dy) > r);
  return disc && !hole;
}

// The chief key, the spare key, the title deed, the gilded chief and
// spare keys; then the dorm's and the apartment's rent tokens.
constexpr ShapeIcon kHomeIcons[kHomeIconCount] = {
    {key, {0xC8, 0xA0, 0x60, 0xFF}},   {key, {0xA0, 0xB0, 0xC0, 0xFF}},
    {deed, {0xE8, 0xDC, 0xB0, 0xFF}},  {key, {0xF8, 0xD0, 0x30, 0xFF}},
    {key, {0xF0, 0xF0, 0x90, 0xFF}},   {token, {0x60, 0xA0, 0xE0, 0xFF}},
    {token, {0xD0, 0x70, 0xB0, 0xFF}},
};

bool makeHomeIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return MakeShapeIconSheet(kHomeIcons, "home icons", entry, bytes, error);
}

}  // namespace

int32_t HomeIconId(uint32_t index) { return kFirstHomeIcon + static_cast<int32_t>(index); }

Rgba HomeIconColour(uint32_t index) {
  return index < kHomeIconCount ? kHomeIcons[index].colour : kIconBack;
}

void AddHomeIconMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"homeicons", &makeHomeIcons});
}

}  // namespace orvix::sample
