// The emote icon sheet of the sample set.
#include "sample_emote_icons.h"

#include <cstdlib>
#include <string>

#include "sample_screen.h"
#include "shape_icon_sheet.h"

namespace orvix::sample {

namespace {

// A face: a disc.
bool face(int64_t dx, int64_t dy, int64_t r) { return 25 * (dx * dx + dy * dy) <= 16 * r * r; }
// A raised hand: a palm with the arm below it.
bool hand(int64_t dx, int64_t dy, int64_t r) {
  const bool palm = 10 * std::llabs(dx) <= 4 * r && 10 * dy >= -8 * r && dy <= 0;
  const bool arm = 10 * std::llabs(dx) <= 2 * r && dy >= 0 && 10 * dy <= 8 * r;
  return palm || arm;
}
// A bow: a band bent at the middle.
bool bend(int64_t dx, int64_t dy, int64_t r) {
  return 4 * std::llabs(std::llabs(dx) - dy) <= r && 10 * std::llabs(dx) <= 8 * r;
}
// A star of two crossed bars.
bool cross(int64_t dx, int64_t dy, int64_t r) {
  return (10 * std::llabs(dx) <= 2 * r && 10 * std::llabs(dy) <= 8 * r) ||
         (10 * std::llabs(dy) <= 2 * r && 10 * std::llabs(dx) <= 8 * r);
}
// A flag: a pole at the left and its cloth at the top.
bool flag(int64_t dx, int64_t dy, int64_t r) {
  const bool pole = 10 * std::llabs(dx + 6 * r / 10) <= r && 10 * std::llabs(dy) <= 8 * r;
  const bool cloth = 10 * dx >= -6 * r && 10 * dx <= 7 * r && 10 * dy >= -8 * r && dy <= 0;
  return pole || cloth || (std::llabs(dx) * 10 <= r && std::llabs(dy) * 10 <= r);
}

// The smile and the frown, the wave and the bow; then the cheer, the bow
// and the salute of the book.
constexpr ShapeIcon kEmoteIcons[kEmoteIconCount] = {
    {face, {0xF0, 0xD0, 0x50, 0xFF}},  {face, {0x70, 0x90, 0xE0, 0xFF}},
    {hand, {0xF0, 0xB0, 0x90, 0xFF}},  {bend, {0xC0, 0x70, 0xE0, 0xFF}},
    {cross, {0xF0, 0x60, 0x60, 0xFF}}, {bend, {0x60, 0xD0, 0x90, 0xFF}},
    {flag, {0x50, 0xC0, 0xF0, 0xFF}},
};

bool makeEmoteIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  return MakeShapeIconSheet(kEmoteIcons, "emote icons", entry, bytes, error);
}

}  // namespace

int32_t EmoteIconId(uint32_t index) {
  return index < kActionIconCount ? 6201 + static_cast<int32_t>(index)
                                  : 6301 + static_cast<int32_t>(index - kActionIconCount);
}

Rgba EmoteIconColour(uint32_t index) {
  return index < kEmoteIconCount ? kEmoteIcons[index].colour : kIconBack;
}

void AddEmoteIconMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"emoteicons", &makeEmoteIcons});
}

}  // namespace orvix::sample
