// The main screen's pictures: the action bars' icons and the loading picture.
#include "sample_screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <tuple>

#include "sample_bar_tables.h"

namespace orvix::sample {

namespace {

// ---- icons ----

// Shapes in doubled coordinates from the icon's middle (dx, dy run from
// -(side - 1) to side - 1 in steps of 2) within the radius r; every shape
// covers the middle.
using Shape = bool (*)(int64_t dx, int64_t dy, int64_t r);

int64_t larger(int64_t a, int64_t b) { return a > b ? a : b; }

// The shapes compare integers scaled by a common factor, so no rounding comes in: 25 * d² <= 16 *
// r² keeps the points within 4/5 of r. An icon of side 32 has r = 28, a reach of 22.4 in doubled
// units or 11.2 pixels.
bool disc(int64_t dx, int64_t dy, int64_t r) { return 25 * (dx * dx + dy * dy) <= 16 * r * r; }
bool diamond(int64_t dx, int64_t dy, int64_t r) {
  return 10 * (std::llabs(dx) + std::llabs(dy)) <= 9 * r;
}
bool cross(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx), y = std::llabs(dy);
  return (3 * x <= r && 10 * y <= 9 * r) || (3 * y <= r && 10 * x <= 9 * r);
}
// dy grows downwards, so the tip is at the top: the half-width is 0 at dy = -0.8r and widens to
// 0.9r at the base, dy = 0.7r.
bool triangle(int64_t dx, int64_t dy, int64_t r) {
  return 10 * dy >= -8 * r && 10 * dy <= 7 * r && 50 * std::llabs(dx) <= 30 * dy + 24 * r;
}
// With squared distances times 400 the limits are twentieths of r: the dot ends at 6/20, the ring
// runs from 11/20 to 17/20.
bool ringAndDot(int64_t dx, int64_t dy, int64_t r) {
  const int64_t d = 400 * (dx * dx + dy * dy);
  return d <= 36 * r * r || (d >= 121 * r * r && d <= 289 * r * r);
}
bool squares(int64_t dx, int64_t dy, int64_t r) {
  const int64_t m = 20 * larger(std::llabs(dx), std::llabs(dy));
  return m <= 17 * r && !(m > 11 * r && m < 14 * r);
}
// Along the diagonals x and y are nearly equal, so the last test adds two slanting arms to the
// upright and level ones, all cut off by the square of 0.9r.
bool star(int64_t dx, int64_t dy, int64_t r) {
  const int64_t x = std::llabs(dx), y = std::llabs(dy);
  return 10 * larger(x, y) <= 9 * r && (5 * x <= r || 5 * y <= r || 5 * std::llabs(x - y) <= r);
}
bool stripes(int64_t dx, int64_t dy, int64_t r) {
  const int64_t y = 20 * std::llabs(dy);
  return 20 * std::llabs(dx) <= 17 * r && (y <= 4 * r || (y >= 10 * r && y <= 15 * r));
}

// The blade follows dx = dy, from the top left to the bottom right: the difference bounds its
// thickness, the sum its length.
bool blade(int64_t dx, int64_t dy, int64_t r) {
  return 4 * std::llabs(dx - dy) <= r && 10 * std::llabs(dx + dy) <= 16 * r;
}
bool dome(int64_t dx, int64_t dy, int64_t r) {
  return 10 * dy <= 3 * r && 25 * (dx * dx + dy * dy) <= 16 * r * r;
}
// The body is a disc of radius 0.6r centred r/5 below the middle; the neck, r/6 to either side,
// rises from the middle to 0.8r above it.
bool flask(int64_t dx, int64_t dy, int64_t r) {
  const int64_t below = dy - r / 5;
  return 25 * (dx * dx + below * below) <= 9 * r * r ||
         (6 * std::llabs(dx) <= r && 10 * dy >= -8 * r && dy <= 0);
}
bool hourglass(int64_t dx, int64_t dy, int64_t r) {
  return 20 * std::llabs(dy) <= 17 * r && 10 * std::llabs(dx) <= 8 * std::llabs(dy) + r;
}

// A loudspeaker's horn: a narrow mouthpiece on the left widening to the
// bell on the right.
bool horn(int64_t dx, int64_t dy, int64_t r) {
  return 10 * dx >= -9 * r && 10 * dx <= 9 * r && 20 * std::llabs(dy) <= 7 * dx + 11 * r;
}

// A row's position in kIcons is the icon's index, which sets both its place on the sheet and the
// answer of IconColour, so reordering rows moves icons.
struct IconKind {
  Shape shape;
  Rgba colour;
};

// Four skills (a flame's disc, a diamond, a cross, an arrow's triangle),
// four items of the action bars (a flask's ring, a box, a star, a scroll's
// stripes), then the inventory's four (a sword's blade, a helm's dome, a
// potion's flask, an hourglass), and on the fourth row the inventory's
// old sword (a bronze blade) and loudspeaker (a teal horn).
constexpr IconKind kIcons[kIconCount] = {
    {disc, {0xE0, 0x50, 0x30, 0xFF}},       {diamond, {0x40, 0xC0, 0xE0, 0xFF}},
    {cross, {0xE0, 0xD0, 0x40, 0xFF}},      {triangle, {0xA0, 0x60, 0xE0, 0xFF}},
    {ringAndDot, {0x60, 0xD0, 0x60, 0xFF}}, {squares, {0xE0, 0x60, 0xA0, 0xFF}},
    {star, {0xF0, 0x90, 0x30, 0xFF}},       {stripes, {0x40, 0x70, 0xF0, 0xFF}},
    {blade, {0xC8, 0xD0, 0xE0, 0xFF}},      {dome, {0xA0, 0x80, 0x50, 0xFF}},
    {flask, {0xD0, 0x30, 0x70, 0xFF}},      {hourglass, {0xE8, 0xD8, 0x90, 0xFF}},
    {blade, {0xC0, 0x78, 0x30, 0xFF}},      {horn, {0x30, 0xB0, 0xA0, 0xFF}},
};

void drawIcon(Canvas& canvas, uint32_t index, uint32_t cell) {
  // Places fill row by row: with cells of 32, index 13 is column 1 of row 3, so left = 32 and top
  // = 96.
  const auto left = static_cast<int32_t>(index % kIconSheetColumns * cell);
  const auto top = static_cast<int32_t>(index / kIconSheetColumns * cell);
  const auto side = static_cast<int32_t>(cell);
  canvas.fill(left, top, side, side, kIconBack);
  canvas.frame(left, top, side, side, kIconFrame);
  const int64_t radius = side - 4;
  // The outermost pixels are skipped so that no shape paints over the cell's edge. 2 * x + 1 -
  // side is the pixel's centre in doubled units: for side 32, x = 1 gives -29 and x = 30 gives 29.
  for (int32_t y = 1; y < side - 1; ++y)
    for (int32_t x = 1; x < side - 1; ++x)
      if (kIcons[index].shape(2 * x + 1 - side, 2 * y + 1 - side, radius))
        canvas.fill(left + x, top + y, 1, 1, kIcons[index].colour);
}

// ---- the loading picture ----

// a + (b - a) * t / range, channel by channel, t held within 0 and range.
Rgba blend(Rgba a, Rgba b, int64_t t, int64_t range) {
  // Layers may reach further down than their range; holding t there keeps the low colour instead
  // of running past it. The range must not be 0.
  t = std::clamp<int64_t>(t, 0, range);
  const auto mix = [t, range](uint8_t from, uint8_t to) {
    // The difference is taken in signed 64 bits because a channel may fall as well as rise. Half
    // way down the sky red is 46 + 130 * 64 / 128 = 111.
    return static_cast<uint8_t>(from + (int64_t{to} - from) * t / range);
  };
  return Rgba{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 0xFF};
}

// A triangle wave from 0 to amplitude and back over period.
int64_t wave(int64_t x, int64_t period, int64_t amplitude) {
  // The wave starts at its peak: with period 100 and amplitude 10, x = 0 gives 10, 25 gives 5 and
  // 50 gives 0. x must not be negative and period not 0; widths from 64 up keep every period used
  // here above 0.
  const int64_t phase = x % period;
  return amplitude * std::llabs(2 * phase - period) / period;
}

// Each Top and Low pair holds the two ends of a blend running down from that layer's upper edge.
constexpr Rgba kSkyTop{46, 84, 150, 255}, kSkyLow{176, 200, 228, 255};
constexpr Rgba kSun{252, 236, 170, 255};
constexpr Rgba kMountainTop{96, 108, 136, 255}, kMountainLow{72, 84, 110, 255};
constexpr Rgba kMeadowTop{92, 150, 70, 255}, kMeadowLow{64, 120, 52, 255};
constexpr Rgba kHillTop{52, 104, 44, 255}, kHillLow{36, 80, 32, 255};
constexpr Rgba kPath{196, 170, 112, 255};
constexpr Rgba kTree{28, 70, 36, 255}, kTrunk{90, 60, 36, 255};

// The scene as functions of the picture's size, with y growing downwards, so a ridge is the first
// row of its layer. The ridges cannot cross: mountains start by about 0.37h, the meadow between
// 0.40h and 0.425h, the hills from 0.70h.
struct Valley {
  int64_t w, h;
  int64_t mountainRidge(int64_t x) const {
    return h * 24 / 100 + wave(x + w / 7, w * 2 / 5, h / 10) + wave(x, w / 6, h / 30);
  }
  int64_t meadowTop(int64_t x) const { return h * 40 / 100 + wave(x, w / 2, h / 40); }
  int64_t hillRidge(int64_t x) const { return h * 70 / 100 + wave(x + w / 3, w * 3 / 5, h / 12); }
  // The lake: an ellipse round the middle, w * 5/16 by h * 3/32.
  bool inLake(int64_t x, int64_t y) const {
    const int64_t dx = 2 * x + 1 - w, dy = 2 * y + 1 - h;
    const int64_t rx = w * 5 / 8, ry = h * 3 / 16;
    // The ellipse equation multiplied out to avoid division. At 512 x 512 the products pass 10^10,
    // which is why the sizes are 64-bit.
    return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
  }
  int64_t lakeBottom() const { return h / 2 + h * 3 / 32; }
  bool onPath(int64_t x, int64_t y) const {
    const int64_t from = lakeBottom();
    if (y < from) return false;
    const int64_t down = y - from, span = h - from;
    // The path bends left with the square of the way down, by w / 5 at the bottom edge, and widens
    // as it nears. At 512 x 256 it starts at y = 152; at y = 204 its middle is 256 - 25 = 231 and
    // its half-width 2 + 6 = 8, so it covers x from 223 to 239.
    const int64_t middle = w / 2 - down * down * w / 5 / (span * span);
    return std::llabs(x - middle) <= 2 + down * w / 40 / span;
  }
  bool inSun(int64_t x, int64_t y) const {
    const int64_t dx = x - w * 25 / 32, dy = y - h * 6 / 32, r = h / 14;
    return dx * dx + dy * dy <= r * r;
  }
};

// Layers are tested from front to back and the first match wins. The lake has to come first: at
// the picture's middle column it reaches a little above the meadow's edge and would otherwise be
// cut by the mountains.
Rgba valleyPixel(const Valley& v, int64_t x, int64_t y) {
  if (v.inLake(x, y)) return kLoadingLake;
  if (y >= v.hillRidge(x))
    return v.onPath(x, y) ? kPath : blend(kHillTop, kHillLow, y - v.hillRidge(x), v.h / 4);
  if (y >= v.meadowTop(x)) {
    if (v.onPath(x, y)) return kPath;
    return blend(kMeadowTop, kMeadowLow, y - v.meadowTop(x), v.h / 3);
  }
  if (y >= v.mountainRidge(x))
    return blend(kMountainTop, kMountainLow, y - v.mountainRidge(x), v.h / 5);
  if (v.inSun(x, y)) return kSun;
  return blend(kSkyTop, kSkyLow, y, v.h * 2 / 5);
}

// A fir: a triangle of the tree's colour on a short trunk, its foot at
// (x, foot), height tall.
void drawTree(Canvas& canvas, int64_t x, int64_t foot, int64_t tall) {
  // At least 2 pixels, so that the smallest firs keep a trunk; crown stays above 0 for the heights
  // used here, as the division below needs.
  const int64_t trunk = std::max<int64_t>(tall / 6, 2);
  canvas.fill(static_cast<int32_t>(x - trunk / 2), static_cast<int32_t>(foot - trunk),
              static_cast<int32_t>(trunk), static_cast<int32_t>(trunk), kTrunk);
  const int64_t crown = tall - trunk;
  for (int64_t row = 0; row < crown; ++row) {
    // The crown widens row by row: for tall = 51 the trunk is 8 and the crown 43 rows, from 3
    // pixels wide at the tip to 23 at the bottom.
    const int64_t half = (row + 1) * tall / 5 / crown + 1;
    canvas.fill(static_cast<int32_t>(x - half), static_cast<int32_t>(foot - tall + row),
                static_cast<int32_t>(2 * half + 1), 1, kTree);
  }
}

// The digit and length checks come before std::stoul, so it can neither throw nor overflow. Signs
// and spaces are refused, leading zeros accepted; value is also written when the number is out of
// range.
bool number(const std::string& word, uint32_t low, uint32_t high, uint32_t& value) {
  if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos)
    return false;
  value = static_cast<uint32_t>(std::stoul(word));
  return value >= low && value <= high;
}

bool makeIcons(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  uint32_t cell = 0;
  // The count is checked first, so arguments[0] is read only when it exists.
  if (entry.arguments.size() != 1 || !number(entry.arguments[0], 8, 64, cell)) {
    error = "the icons want the side of an icon, 8 to 64";
    return false;
  }
  Canvas canvas(0, 0);
  if (!DrawIconSheet(cell, canvas) || !EncodePng(canvas, bytes)) {
    error = "the icon sheet was not drawn";
    return false;
  }
  return true;
}

bool makeLandscape(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  uint32_t width = 0, height = 0;
  if (entry.arguments.size() != 2 || !number(entry.arguments[0], 64, 512, width) ||
      !number(entry.arguments[1], 64, 512, height)) {
    error = "the landscape wants a width and a height, 64 to 512";
    return false;
  }
  Canvas canvas(0, 0);
  if (!DrawLoadingPicture(width, height, canvas) || !EncodePng(canvas, bytes)) {
    error = "the landscape was not drawn";
    return false;
  }
  return true;
}

}  // namespace

Rgba IconColour(uint32_t index) { return index < kIconCount ? kIcons[index].colour : kIconBack; }

bool DrawIconSheet(uint32_t cell, Canvas& canvas) {
  // The lower limit also keeps drawIcon's radius, cell - 4, positive. On false the canvas is left
  // as it was.
  if (cell < 8 || cell > 64) return false;
  canvas = Canvas(cell * kIconSheetColumns, cell * kIconSheetRows);
  for (uint32_t index = 0; index < kIconCount; ++index) drawIcon(canvas, index, cell);
  return true;
}

bool DrawLoadingPicture(uint32_t width, uint32_t height, Canvas& canvas) {
  if (width < 64 || width > 512 || height < 64 || height > 512) return false;
  canvas = Canvas(width, height);
  const Valley valley{width, height};
  for (int64_t y = 0; y < valley.h; ++y)
    for (int64_t x = 0; x < valley.w; ++x)
      canvas.fill(static_cast<int32_t>(x), static_cast<int32_t>(y), 1, 1,
                  valleyPixel(valley, x, y));
  // Firs on the meadow's edges, clear of the lake and the path.
  const int64_t w = valley.w, h = valley.h;
  // Drawn after the whole background, since each fir paints over what is there; where two overlap,
  // the later one is in front.
  for (const auto& [x, foot, tall] : {std::tuple{w * 10 / 100, h * 62 / 100, h / 6},
                                      std::tuple{w * 17 / 100, h * 66 / 100, h / 5},
                                      std::tuple{w * 82 / 100, h * 64 / 100, h / 5},
                                      std::tuple{w * 90 / 100, h * 61 / 100, h / 6}})
    drawTree(canvas, x, foot, tall);
  return true;
}

// Rows are appended and those already in the list stay.
void AddScreenMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"icons", &makeIcons});
  rows.push_back({"landscape", &makeLandscape});
  AddBarTableMakers(rows);
}

}  // namespace orvix::sample
