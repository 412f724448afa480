#include "sample_decals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvix::sample {

namespace {

// How far inside an ellipse a point lies: 1 at its middle, 0 on its edge
// and below outside.
float inside(float x, float y, float cx, float cy, float rx, float ry) {
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  return 1.0f - std::sqrt(dx * dx + dy * dy);
}

// The middles of the two prints (x, y from 0 to 1; y down the picture).
constexpr float kPrints[2][2] = {{0.28f, 0.42f}, {0.72f, 0.58f}};

bool makeFootprint(const ManifestEntry& entry, Bytes& bytes, std::string& error) {
  if (!entry.arguments.empty()) {
    error = "takes no words";
    return false;
  }
  if (EncodePng(FootprintPicture(), bytes)) return true;
  error = "the PNG writer refused the picture";
  return false;
}

}  // namespace

Canvas FootprintPicture() {
  constexpr float side = static_cast<float>(kFootprintSide);
  Canvas canvas(kFootprintSide, kFootprintSide);
  for (uint32_t row = 0; row < kFootprintSide; ++row)
    for (uint32_t column = 0; column < kFootprintSide; ++column) {
      // The pixel's middle, from 0 to 1 across; rows run top to bottom.
      const float x = (static_cast<float>(column) + 0.5f) / side;
      const float y = (static_cast<float>(row) + 0.5f) / side;
      // The left print a little ahead of the right one.
      float print = 0.0f;
      for (const float(&at)[2] : kPrints) {
        print = std::max(print, inside(x, y, at[0], at[1] - 0.14f, 0.12f, 0.22f));
        print = std::max(print, inside(x, y, at[0], at[1] + 0.22f, 0.09f, 0.10f));
      }
      // The edge fades over the outer fifth of each shape.
      const float cover = std::clamp(print * 5.0f, 0.0f, 1.0f);
      const auto alpha = static_cast<uint8_t>(std::lround(cover * 200.0f));
      canvas.fill(static_cast<int32_t>(column), static_cast<int32_t>(row), 1, 1,
                  Rgba{58, 42, 28, alpha});
    }
  return canvas;
}

void AddDecalMakers(std::vector<SampleMakerRow>& rows) {
  rows.push_back({"footprint-picture", makeFootprint});
}

}  // namespace orvix::sample
