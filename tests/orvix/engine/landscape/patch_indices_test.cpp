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

#include "index_list_reference.h"
#include "orvix/engine/landscape/patch_indices.h"
#include "support/recording_device.h"

namespace orvix::test {
namespace {

using namespace orvix::engine::landscape;

using namespace orvix::test::index_reference;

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
