#pragma once
// The reference check of terrain index lists over a 33 × 33 vertex grid,
// shared by the tiled terrain's and the large-format patch's tests: a list
// (or a strip) must cover the tile exactly once with one facing, keep every
// vertex of a stitched side on the coarser neighbour's grid, and keep every
// index inside the grid.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/landscape/patch_indices.h"

namespace orvix::test::index_reference {

using orvix::engine::landscape::PatchSide;
using orvix::engine::landscape::sideMask;

constexpr int32_t kTile = 32;
constexpr int32_t kMaxLevel = 5;

struct Triangle {
  int32_t v[3];
};

struct Point {
  double c, r;
};

inline Point pointOf(int32_t index) {
  return {double(index % (kTile + 1)), double(index / (kTile + 1))};
}

// Twice the signed area in (column, row) space; the interior quads give a
// negative value, so every triangle must.
inline double doubleArea(const Triangle& t) {
  const Point a = pointOf(t.v[0]), b = pointOf(t.v[1]), c = pointOf(t.v[2]);
  return (b.c - a.c) * (c.r - a.r) - (b.r - a.r) * (c.c - a.c);
}

inline std::vector<Triangle> listTriangles(const std::vector<uint16_t>& indices) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < indices.size(); i += 3)
    out.push_back({{indices[i], indices[i + 1], indices[i + 2]}});
  return out;
}

// A strip's triangles with every odd one turned back, degenerate ones out.
inline std::vector<Triangle> stripTriangles(const std::vector<uint16_t>& indices) {
  std::vector<Triangle> out;
  for (size_t i = 0; i + 2 < indices.size(); ++i) {
    Triangle t{{indices[i], indices[i + 1], indices[i + 2]}};
    if (i % 2 != 0) std::swap(t.v[0], t.v[1]);
    if (doubleArea(t) != 0) out.push_back(t);
  }
  return out;
}

// The neighbour step of each side the mask flags (0: not flagged).
inline std::vector<int32_t> neighbourSteps(int32_t level, uint32_t mask) {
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
inline std::string checkTiling(const std::vector<Triangle>& triangles,
                               const std::vector<int32_t>& steps) {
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
inline std::vector<uint32_t> masksFor(int32_t level, uint32_t maxDifference) {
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

}  // namespace orvix::test::index_reference
