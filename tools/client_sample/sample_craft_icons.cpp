// The crafting icon sheet of the sample set.
#include "sample_craft_icons.h"

#include <cstdlib>
#include <string>

#include "sample_screen.h"
#include "shape_icon_sheet.h"

namespace orvix::sample {

namespace {

// A long gun lying level: the barrel across, the stock dropping at the
// left.
bool longGun(int64_t dx, int64_t dy, int64_t r) {
  const bool barrel = 10 * std::llabs(dx) <= 9 * r && 10 * std::llabs(dy) <= r;
  const bool stock = 10 * dx <= -4 * r && 10 * dx >= -9 * r && dy >= 0 && 10 * dy <= 5 * r;
  return barrel || stock;
}
// A bullet upright: a body with a round nose.
bool bullet(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx);
  const int64_t nose = dy + 2 * r / 10;
  return (3 * x <= r && dy >= -2 * r / 10 && 10 * dy <= 8 * r) ||
         9 * (x * x + nose * nose) <= r * r;
}
// A pistol: a short barrel and its grip below the right end.
bool pistol(int64_t dx, int64_t dy, int64_t r) {
  const bool barrel = 10 * std::llabs(dx) <= 7 * r && 10 * std::llabs(dy) <= 2 * r;
  const bool grip = 10 * dx >= 2 * r && 10 * dx <= 6 * r && dy >= 0 && 10 * dy <= 8 * r;
  return barrel || grip;
}
// A rifle: the long barrel with a sight above its middle.
bool rifle(int64_t dx, int64_t dy, int64_t r) {
  const bool barrel = 10 * std::llabs(dx) <= 9 * r && 10 * std::llabs(dy) <= r;
  const bool sight = 10 * std::llabs(dx) <= 3 * r && 10 * dy >= -5 * r && dy <= 0;
  return barrel || sight;
}
// A lump: a disc.
bool lump(int64_t dx, int64_t dy, int64_t r) { return 25 * (dx * dx + dy * dy) <= 12 * r * r; }
// A block: a square.
bool block(int64_t dx, int64_t dy, int64_t r) {
  return 10 * std::llabs(dx) <= 6 * r && 10 * std::llabs(dy) <= 6 * r;
}
// A plank: a wide flat bar.
bool plank(int64_t dx, int64_t dy, int64_t r) {
  return 10 * std::llabs(dx) <= 9 * r && 10 * std::llabs(dy) <= 3 * r;
}
// A strip: a band along the falling diagonal.
bool strip(int64_t dx, int64_t dy, int64_t r) {
  return 4 * std::llabs(dx - dy) <= r && 10 * std::llabs(dx) <= 8 * r;
}
// A screw: a shaft under a wide head.
bool screw(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx);
  return (6 * x <= r && 10 * std::llabs(dy) <= 8 * r) ||
         (10 * x <= 5 * r && 10 * dy >= -8 * r && 10 * dy <= -5 * r);
}
// A flask: a round body under a narrow neck.
bool flask(int64_t dx, int64_t dy, int64_t r) {
  const int64_t body = dy - 2 * r / 10;
  return 25 * (dx * dx + body * body) <= 9 * r * r ||
         (8 * std::llabs(dx) <= r && 10 * dy >= -8 * r && dy <= 0);
}

// The musket, the bullets, the pistol and the rifle; then iron ore, coal,
// the oak plank, the leather strip, the brass screw and the gun oil.
constexpr ShapeIcon kCraftIcons[kCraftIconCount] = {
    {longGun, {0xC0, 0x90, 0x58, 0xFF}}, {bullet, {0xD0, 0xD8, 0xE0, 0xFF}},
    {pistol, {0xA8, 0x80, 0x50, 0xFF}},  {rifle, {0x90, 0x60, 0x38, 0xFF}},
    {lump, {0xA0, 0x78, 0x68, 0xFF}},    {block, {0x58, 0x58, 0x60, 0xFF}},
    {plank, {0xE0, 0xB0, 0x78, 0xFF}},   {strip, {0xB0, 0x60, 0x30, 0xFF}},
    {screw, {0xF0, 0xD0, 0x40, 0xFF}},   {flask, {0x98, 0xB0, 0x38, 0xFF}},
};

bool makeCraftIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return MakeShapeIconSheet(kCraftIcons, "crafting icons", entry, bytes, error);
}

}  // namespace

int32_t CraftIconId(uint32_t index) {
  return index < kRecipeIconCount ? 6001 + static_cast<int32_t>(index)
                                  : 6101 + static_cast<int32_t>(index - kRecipeIconCount);
}

Rgba CraftIconColour(uint32_t index) {
  return index < kCraftIconCount ? kCraftIcons[index].colour : kIconBack;
}

bool DrawCraftIconSheet(uint32_t cell, Canvas& canvas) {
  return DrawShapeIconSheet(kCraftIcons, cell, canvas);
}

void AddCraftIconMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"crafticons", &makeCraftIcons});
}

}  // namespace orvix::sample
