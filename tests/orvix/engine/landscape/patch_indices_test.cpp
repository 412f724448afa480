// The tile index lists against a reference check written here: for every
// level and every neighbour mask with coarser neighbours on any set of
// sides, the triangles cover the tile exactly once with one facing, every
// vertex on a stitched side lies on the neighbour's grid, and every index
// stays inside the (T+1)² vertices. The strip form is checked the same way
// for neighbours one level coarser, and the cache keeps one device array
// per (level, mask).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/landscape/patch_indices.h"
#include "support/recording_device.h"

namespace orvix::test {
namespace {

using namespace orvix::engine::landscape;

constexpr int32_t kTile = 32;
constexpr int32_t kMaxLevel = 5;

struct Triangle {
  int32_t v[3];
};

struct Point {
  double c, r;
};

Point pointOf(int32_t index) { return {double(index % (kTile + 1)), double(index / (kTile + 1))}; }

// Twice the signed area in (column, row) space; the interior quads give a
// negative value, so every triangle must.
double doubleArea(const Triangle& t) {
  const Point a = pointOf(t.v[0]), b = pointOf(t.v[1]), c = pointOf(t.v[2]);
  return (b.c - a.c) * (c.r - a.r) - (b.r - a.r) * (c.c - a.c);
}

std::vector<Triangle> listTriangles(const std::vector<uint16_t>& indices) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    out.push_back({{indices[i], indices[i + 1], indices[i + 2]}});
  return out;
}

// A strip's triangles with every odd one turned back, degenerate ones out.
std::vector<Triangle> stripTriangles(const std::vector<uint16_t>& indices) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < indices.size(); ++i) {
    Triangle t{{indices[i], indices[i + 1], indices[i + 2]}};
    if (i % 2 != 0) std::swap(t.v[0], t.v[1]);
    if (doubleArea(t) != 0) out.push_back(t);
  }
  return out;
}

// The neighbour step of each side the mask flags (0: not flagged).
std::vector<int32_t> neighbourSteps(int32_t level, uint32_t mask) {
  std::vector<int32_t> steps(4, 0);
  for (int side = 0; side < 4; ++side) {
    const uint32_t byte = (mask >> (8 * side)) & 0xFF;
    if ((byte & 0x80) != 0) steps[side] = (1 << level) << (byte & 0x7F);
  }
  return steps;
}

// The reference: one facing, areas summing to T², every sample point of a
// 3 × 3 grid per cell (off every edge a triangle can have) inside exactly
// one triangle, indices in range, stitched sides on the neighbour's grid.
std::string checkTiling(const std::vector<Triangle>& triangles, const std::vector<int32_t>& steps) {
  const int32_t vertices = (kTile + 1) * (kTile + 1);
  double area = 0;
  constexpr int kSamples = 3;
  std::vector<int> hits(static_cast<size_t>(kTile * kSamples) * kTile * kSamples, 0);
  for (const Triangle& t : triangles) {
    for (int32_t v : t.v) {
      if (v < 0 || v >= vertices) return "index " + std::to_string(v) + " out of range";
      const Point p = pointOf(v);
      const int32_t onSide[4] = {p.r == 0 ? int32_t(p.c) : -1, p.r == kTile ? int32_t(p.c) : -1,
                                 p.c == 0 ? int32_t(p.r) : -1, p.c == kTile ? int32_t(p.r) : -1};
      for (int side = 0; side < 4; ++side)
        if (steps[side] != 0 && onSide[side] >= 0 && onSide[side] % steps[side] != 0)
          return "vertex " + std::to_string(v) + " off the grid of side " + std::to_string(side);
    }
    const double a2 = doubleArea(t);
    if (!(a2 < 0)) return "a triangle faces the other way or is empty";
    area -= a2 / 2;
    const Point a = pointOf(t.v[0]), b = pointOf(t.v[1]), c = pointOf(t.v[2]);
    const double minC = std::min({a.c, b.c, c.c}), maxC = std::max({a.c, b.c, c.c});
    const double minR = std::min({a.r, b.r, c.r}), maxR = std::max({a.r, b.r, c.r});
    for (int sy = int(minR * kSamples); sy < int(maxR * kSamples); ++sy) {
      for (int sx = int(minC * kSamples); sx < int(maxC * kSamples); ++sx) {
        const Point q{(sx + 0.5 + 0.0137) / kSamples, (sy + 0.5 + 0.0071) / kSamples};
        auto edge = [&](const Point& p0, const Point& p1) {
          return (p1.c - p0.c) * (q.r - p0.r) - (p1.r - p0.r) * (q.c - p0.c);
        };
        if (edge(a, b) <= 0 && edge(b, c) <= 0 && edge(c, a) <= 0)
          ++hits[static_cast<size_t>(sy) * kTile * kSamples + sx];
      }
    }
  }
  if (std::fabs(area - double(kTile) * kTile) > 1e-6)
    return "area " + std::to_string(area) + " instead of " + std::to_string(kTile * kTile);
  for (size_t i = 0; i < hits.size(); ++i)
    if (hits[i] != 1)
      return "sample " + std::to_string(i) + " covered " + std::to_string(hits[i]) + " times";
  return "";
}

// Every mask whose sides are each plain or 1..maxDifference levels
// coarser, with no neighbour beyond the highest level.
std::vector<uint32_t> masksFor(int32_t level, uint32_t maxDifference) {
  std::vector<uint32_t> masks;
  const uint32_t choices = maxDifference + 1;
  for (uint32_t code = 0; code < choices * choices * choices * choices; ++code) {
    uint32_t mask = 0, rest = code;
    bool valid = true;
    for (int side = 0; side < 4; ++side, rest /= choices) {
      const uint32_t difference = rest % choices;
      if (difference == 0) continue;
      if (level + int32_t(difference) > kMaxLevel) valid = false;
      mask |= sideMask(static_cast<PatchSide>(side), difference);
    }
    if (valid) masks.push_back(mask);
  }
  return masks;
}

TEST(PatchIndicesTest, ListsTileEveryLevelOnceAndMeetCoarserNeighboursOnTheirGrid) {
  size_t checked = 0;
  std::vector<uint16_t> indices;
  for (int32_t level = 0; level <= kMaxLevel; ++level) {
    for (uint32_t mask : masksFor(level, 3)) {
      SCOPED_TRACE("level " + std::to_string(level) + " mask " + RecordingDevice::hex(mask));
      buildListIndices(level, mask, kTile, indices);
      ASSERT_EQ(indices.size() % 3, 0u);
      ASSERT_EQ(checkTiling(listTriangles(indices), neighbourSteps(level, mask)), "");
      ++checked;
    }
  }
  // Levels 0 to 2 take all 256 masks, 3, 4 and 5 fewer.
  EXPECT_EQ(checked, 256u * 3 + 81 + 16 + 1);
}

TEST(PatchIndicesTest, ListShapesOfTheSettledCases) {
  struct Case {
    int32_t level;
    uint32_t mask;
    size_t triangles;
  };
  const Case cases[] = {
      // Neighbours at the same level: interior quads only.
      {0, 0, 32u * 32 * 2},
      {5, 0, 2},
      // Two levels coarser on the column-T side: one fan of 2 + 1 + 2
      // triangles per 8-cell segment at level 1, and the 16 × 15 quads.
      {1, sideMask(kSideNextCol, 2), 16u * 15 * 2 + 4 * 5},
      // All four sides one level coarser at level 4: four triangles meet in
      // the centre.
      {4,
       sideMask(kSidePrevRow, 1) | sideMask(kSideNextRow, 1) | sideMask(kSidePrevCol, 1) |
           sideMask(kSideNextCol, 1),
       4},
  };
  std::vector<uint16_t> indices;
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " mask " + RecordingDevice::hex(c.mask));
    buildListIndices(c.level, c.mask, kTile, indices);
    EXPECT_EQ(indices.size(), c.triangles * 3);
  }
  EXPECT_EQ(sideMask(kSideNextCol, 2), 0x82000000u);
}

TEST(PatchIndicesTest, StripsTileEveryCappedLevelAndCloseNeighboursOneLevelCoarser) {
  std::vector<uint16_t> indices;
  for (int32_t level = 0; level <= kMaxLevel; ++level) {
    const int32_t drawn = stripLevel(level, kTile);
    EXPECT_LE(2 << drawn, kTile);
    for (uint32_t mask : masksFor(drawn, 1)) {
      SCOPED_TRACE("level " + std::to_string(level) + " mask " + RecordingDevice::hex(mask));
      buildStripIndices(level, mask, kTile, indices);
      ASSERT_EQ(checkTiling(stripTriangles(indices), neighbourSteps(drawn, mask)), "");
    }
  }
  EXPECT_EQ(stripLevel(5, kTile), 4);
  EXPECT_EQ(stripLevel(3, kTile), 3);
}

TEST(PatchIndicesTest, TheCacheKeepsOneDeviceArrayPerLevelAndMask) {
  RecordingDevice device;
  PatchExIndexCache& cache = PatchExIndexCache::instance();
  cache.forget();
  const uint32_t stitched = sideMask(kSidePrevRow, 1);
  orvix::glrender::IIndexArray* first = cache.find(&device, 2, stitched, kTile, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(cache.find(&device, 2, stitched, kTile, false), first);
  EXPECT_NE(cache.find(&device, 2, 0, kTile, false), first);
  EXPECT_NE(cache.find(&device, 3, stitched, kTile, false), first);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(device.callsStartingWith("AllocIndexArray").size(), 3u);
  // The array holds the list itself.
  std::vector<uint16_t> expected;
  buildListIndices(2, stitched, kTile, expected);
  ASSERT_EQ(first->GetIndexCount(), expected.size());
  const uint16_t* stored = first->Lock(orvix::glrender::LOCK_READ_ONLY, 0, 0);
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), stored));
  first->Unlock();
  // A device that refuses arrays leaves nothing cached.
  device.refuseArrays = true;
  EXPECT_EQ(cache.find(&device, 1, 0, kTile, false), nullptr);
  EXPECT_EQ(cache.size(), 3u);
  cache.forget();
}

}  // namespace
}  // namespace orvix::test
