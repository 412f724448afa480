// Paging a large-format terrain around the focus point: the ring order and
// priorities, the request and keep radii, one request and one activation a
// frame in the background, failed patches, the neighbour links made and
// undone, refused paging input, hidden patches, and the node operations
// that reach the patches.
#include <cmath>
#include <limits>
#include <map>

#include "orvix/engine/config.h"
#include "orvix/glrender/frame_values.h"
#include "support/recording_collector.h"
#include "terrain_lg_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::keyColumn;
using orvix::engine::landscape::keyRow;
using orvix::engine::landscape::patchKey;
using orvix::engine::landscape::PatchLg;
using orvix::engine::landscape::TerrainLg;
using orvix::math::Vector3f;
using Cell = std::pair<int32_t, int32_t>;

class TerrainLgPagingTest : public TerrainLgTest {
 protected:
  // A packed terrain of side patches under "/tr/p/" with its files.
  TerrainLgRef pagedTerrain(int32_t side, float scaleX = 1.0f, const std::set<Cell>& missing = {}) {
    putPatches("p", side, side, missing, scaleX);
    char text[160];
    std::snprintf(text, sizeof text, "dir=/tr/p/;version=1;size=%d;scale=%f,1,%f;", side * 32,
                  scaleX, scaleX);
    return loaded(text);
  }
  static std::set<Cell> cells(const std::set<uint32_t>& keys) {
    std::set<Cell> out;
    for (uint32_t key : keys) out.insert({keyColumn(key), keyRow(key)});
    return out;
  }
  static PatchLg* patchOf(TerrainLg& terrain, int32_t column, int32_t row) {
    auto* record = terrain.getPatchRecord(patchKey(column, row));
    return record != nullptr ? record->patch.get() : nullptr;
  }
  // The cells of the side x side grid within the radius of the centre.
  static std::set<Cell> circle(int32_t side, Cell centre, int32_t radius) {
    std::set<Cell> out;
    for (int32_t r = 0; r < side; ++r)
      for (int32_t c = 0; c < side; ++c) {
        const int32_t dc = c - centre.first, dr = r - centre.second;
        if (dc * dc + dr * dr <= radius * radius) out.insert({c, r});
      }
    return out;
  }
};

TEST_F(TerrainLgPagingTest, TheRingOfRadiusTwoIsRequestedNearestFirstWithFallingPriorities) {
  TerrainLgRef terrain = pagedTerrain(10);
  loadInBackground();
  HeldUploads held;
  // In the background each scan ends at its first request: the keys in the
  // order the scans found them.
  const Cell expected[] = {{5, 5}, {4, 4}, {4, 6}, {5, 4}, {5, 6}, {6, 4}, {6, 6},
                           {4, 5}, {6, 5}, {5, 3}, {5, 7}, {3, 5}, {7, 5}};
  std::set<uint32_t> seen;
  for (const Cell& cell : expected) {
    terrain->requestPatchesAround(5, 5, 2);
    EXPECT_FALSE(terrain->nothingRequested);
    std::vector<uint32_t> added;
    for (uint32_t key : terrain->pendingPatches)
      if (seen.insert(key).second) added.push_back(key);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(Cell(keyColumn(added[0]), keyRow(added[0])), cell);
    const int32_t dc = cell.first - 5, dr = cell.second - 5;
    EXPECT_EQ(patchOf(*terrain, cell.first, cell.second)->getPriority(),
              12288 - (dc * dc + dr * dr));
  }
  terrain->requestPatchesAround(5, 5, 2);
  EXPECT_TRUE(terrain->nothingRequested);
  EXPECT_EQ(terrain->pendingPatches.size(), 13u);
  EXPECT_TRUE(terrain->activePatches.empty());
  ASSERT_TRUE(waitEnded(13));
}

TEST_F(TerrainLgPagingTest, SynchronousPagingFillsTheCircleAndFreesPatchesPastTwoMore) {
  // Scale 2: a patch is 64 units. Paging distance 40 and extra 300 give
  // radius int(340 / 64) = 5.
  ASSERT_EQ(orvix::engine::Config::instance().getTerrainLoadDistance(), 40.0f);
  TerrainLgRef terrain = pagedTerrain(16, 2.0f);
  struct Case {
    Vector3f focus;
    Cell centre;
    std::set<Cell> kept;  // besides the new circle
  };
  // Moving three patches right: the old circle's cells under distance 7 of
  // the new centre stay.
  std::set<Cell> keptAfterMove;
  for (const Cell& cell : circle(16, {2, 1}, 5)) {
    const int32_t dc = cell.first - 5, dr = cell.second - 1;
    if (dc * dc + dr * dr < 49) keptAfterMove.insert(cell);
  }
  const Case cases[] = {{Vector3f(130, 0, 70), {2, 1}, {}},
                        {Vector3f(130 + 192, 0, 70), {5, 1}, keptAfterMove},
                        {Vector3f(130 + 192, 0, 70), {5, 1}, keptAfterMove}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.centre.first) + "," + std::to_string(c.centre.second));
    terrain->updatePaging(c.focus, 300.0f);
    EXPECT_EQ(terrain->lastColumn, c.centre.first);
    EXPECT_EQ(terrain->lastRow, c.centre.second);
    EXPECT_EQ(terrain->lastRadius, 5);
    std::set<Cell> expected = circle(16, c.centre, 5);
    expected.insert(c.kept.begin(), c.kept.end());
    EXPECT_EQ(cells(terrain->activePatches), expected);
    EXPECT_TRUE(terrain->pendingPatches.empty());
    for (const auto& [key, record] : terrain->patches)
      EXPECT_EQ(static_cast<bool>(record.patch), expected.count({record.column, record.row}) > 0);
  }
}

TEST_F(TerrainLgPagingTest, InTheBackgroundEachFrameRequestsOnePatchAndActivatesOne) {
  TerrainLgRef terrain = pagedTerrain(8);
  loadInBackground();
  // Radius int((40 + 8) / 32) = 1 around (3, 3): five patches.
  const Vector3f focus(3 * 32 + 5, 0, 3 * 32 + 5);
  size_t frames = 0;
  size_t lastPending = 0, lastActive = 0;
  while (terrain->activePatches.size() < 5 && frames < 20) {
    pagingFrame(*terrain, focus, 8.0f);
    ++frames;
    const size_t total = terrain->pendingPatches.size() + terrain->activePatches.size();
    EXPECT_LE(total, lastPending + lastActive + 1) << frames;
    EXPECT_LE(terrain->activePatches.size(), lastActive + 1) << frames;
    lastPending = terrain->pendingPatches.size();
    lastActive = terrain->activePatches.size();
  }
  // Five requests, the last activated one frame after it.
  EXPECT_EQ(frames, 6u);
  EXPECT_EQ(cells(terrain->activePatches), circle(8, {3, 3}, 1));
}

TEST_F(TerrainLgPagingTest, AFailedPatchStaysPendingAndItsNeighboursLinkBothWays) {
  TerrainLgRef terrain = pagedTerrain(4, 1.0f, {{2, 1}});
  // Radius int(40 / 32) = 1 around (1, 1).
  terrain->updatePaging(Vector3f(40, 0, 40), 0.0f);
  EXPECT_EQ(cells(terrain->pendingPatches), std::set<Cell>({{2, 1}}));
  EXPECT_EQ(cells(terrain->activePatches), std::set<Cell>({{1, 1}, {1, 0}, {1, 2}, {0, 1}}));
  PatchLg* centre = patchOf(*terrain, 1, 1);
  PatchLg* failed = patchOf(*terrain, 2, 1);
  ASSERT_NE(centre, nullptr);
  ASSERT_NE(failed, nullptr);
  EXPECT_FALSE(failed->isReady());
  // Each side and its opposite, both ways.
  struct Link {
    Cell other;
    int32_t side, back;
  };
  for (const Link& link : {Link{{1, 0}, 0, 1}, Link{{1, 2}, 1, 0}, Link{{0, 1}, 3, 2}}) {
    PatchLg* other = patchOf(*terrain, link.other.first, link.other.second);
    EXPECT_EQ(centre->getNeighbour(link.side), other) << link.side;
    EXPECT_EQ(other->getNeighbour(link.back), centre) << link.side;
  }
  // Activation links to the neighbours that exist, ready or not.
  EXPECT_EQ(centre->getNeighbour(2), failed);
  // Passes later, it is still pending, and never requested again.
  terrain->updatePaging(Vector3f(40, 0, 40), 0.0f);
  terrain->updatePaging(Vector3f(41, 0, 40), 0.0f);
  EXPECT_EQ(patchOf(*terrain, 2, 1), failed);
  EXPECT_EQ(terrain->pendingPatches.count(patchKey(2, 1)), 1u);
  RecordingCollector collector;
  terrain->collectRenderDatas(device_.get(), &collector);
  EXPECT_TRUE(collector.of(failed).empty());
}

TEST_F(TerrainLgPagingTest, AFreedPatchLeavesItsNeighboursSides) {
  TerrainLgRef terrain = pagedTerrain(8);
  terrain->updatePaging(Vector3f(3 * 32 + 5, 0, 3 * 32 + 5), 0.0f);  // radius 1 at (3, 3)
  ASSERT_EQ(terrain->activePatches.size(), 5u);
  // Keep radius 1 + 2 = 3 around (6, 3): (3, 3) is at 3 and goes, as do
  // (2, 3), (3, 2) and (3, 4); (4, 3) at distance 2 stays.
  terrain->updatePaging(Vector3f(6 * 32 + 5, 0, 3 * 32 + 5), 0.0f);
  EXPECT_EQ(patchOf(*terrain, 3, 3), nullptr);
  PatchLg* kept = patchOf(*terrain, 4, 3);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->getNeighbour(3), nullptr);
  EXPECT_TRUE(terrain->activePatches.count(patchKey(4, 3)));
  EXPECT_FALSE(terrain->activePatches.count(patchKey(3, 3)));
}

TEST_F(TerrainLgPagingTest, PagingInputThatIsNotANumberOfPatchesSkipsThePass) {
  TerrainLgRef terrain = pagedTerrain(4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    Vector3f focus;
    float extra;
  };
  const Case cases[] = {{Vector3f(nan, 0, 10), 0},    {Vector3f(10, 0, inf), 0},
                        {Vector3f(-inf, 0, 10), 0},   {Vector3f(4e10f, 0, 10), 0},
                        {Vector3f(10, 0, -4e10f), 0}, {Vector3f(10, 0, 10), nan},
                        {Vector3f(10, 0, 10), 4e10f}, {Vector3f(10, 0, 10), -inf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.focus.x) + " " + std::to_string(c.extra));
    terrain->updatePaging(c.focus, c.extra);
    EXPECT_TRUE(terrain->pendingPatches.empty());
    EXPECT_TRUE(terrain->activePatches.empty());
    EXPECT_EQ(terrain->lastRadius, 0);
  }
  // A radius of millions of patches around a focus far outside the grid
  // scans only the rings that reach it.
  terrain->updatePaging(Vector3f(1e9f, 0, 10), 1e9f);
  EXPECT_EQ(terrain->activePatches.size(), 16u);
  EXPECT_GT(terrain->lastRadius, 30000000);
}

TEST_F(TerrainLgPagingTest, HiddenPatchesFollowTheListAndNewPatchesTakeItsState) {
  TerrainLgRef terrain = pagedTerrain(4);
  terrain->setHiddenPatches({5});  // (1, 1)
  terrain->updatePaging(Vector3f(40, 0, 40), 0.0f);
  EXPECT_TRUE(patchOf(*terrain, 1, 1)->hidden);
  EXPECT_FALSE(patchOf(*terrain, 1, 0)->hidden);
  terrain->setHiddenPatches({1, 4});  // (1, 0) and (0, 1)
  EXPECT_FALSE(patchOf(*terrain, 1, 1)->hidden);
  EXPECT_TRUE(patchOf(*terrain, 1, 0)->hidden);
  EXPECT_TRUE(patchOf(*terrain, 0, 1)->hidden);
  EXPECT_EQ(terrain->hiddenPatches, (std::vector<int32_t>{1, 4}));
}

TEST_F(TerrainLgPagingTest, TheNodeOperationsPageAroundTheFocusAndReachThePatches) {
  TerrainLgRef terrain = pagedTerrain(8);
  orvix::math::Matrix44f world, inverse;
  world.data()[3] = 100.0f;  // the landscape node stands at x = 100
  inverse.data()[3] = -100.0f;
  terrain->setMatrices(world, inverse, false);
  orvix::glrender::g_FocusPosition = Vector3f(100 + 3 * 32 + 5, 0, 2 * 32 + 5);
  orvix::glrender::g_MainCameraFarDistance = 0.0f;
  // A synchronous first load pages around the focus in the node's space.
  EXPECT_TRUE(terrain->load(device_.get(), nullptr));
  EXPECT_TRUE(terrain->isLoaded());
  EXPECT_EQ(Cell(terrain->lastColumn, terrain->lastRow), Cell(3, 2));
  EXPECT_EQ(terrain->activePatches.size(), 5u);
  // A main pass pages around the focus less the collector's translation,
  // with its main camera's far distance; other layers do not page.
  RecordingCollector collector;
  collector.camera.farPlane = 32.0f;
  collector._world = world;
  orvix::glrender::g_FocusPosition = Vector3f(100 + 5 * 32 + 5, 0, 2 * 32 + 5);
  collector._layerMask = 8;
  terrain->collectRenderDatas(device_.get(), &collector);
  EXPECT_EQ(terrain->lastColumn, 3);
  collector._layerMask = 0;
  terrain->collectRenderDatas(device_.get(), &collector);
  EXPECT_EQ(Cell(terrain->lastColumn, terrain->lastRow), Cell(5, 2));
  EXPECT_EQ(terrain->lastRadius, 2);  // int((40 + 32) / 32)
  // Matrices and the update switch reach every patch.
  world.data()[11] = 7.0f;
  terrain->setMatrices(world, inverse, true);
  terrain->setUpdateEnabled(!terrain->isUpdateEnabledFlag());
  for (uint32_t key : terrain->activePatches) {
    PatchLg* patch = patchOf(*terrain, keyColumn(key), keyRow(key));
    EXPECT_EQ(patch->getWorldMatrix().data()[11], 7.0f);
    EXPECT_EQ(patch->isUpdateEnabledFlag(), terrain->isUpdateEnabledFlag());
  }
}

TEST(PatchLgFiles, TheFormVersionNamesThePatchFiles) {
  struct Case {
    int32_t version;
    const char* folder;
    const char* resource;
    const char* lightMap;
  };
  const Case cases[] = {
      {1, "/t/", "/t/t3.7.p", "/t/lm3.7.dds"},
      {0, "/t/patch.3.7/", "/t/patch.3.7/patch.xml", "/t/patch.3.7/lightmap.dds"},
      {2, "/t/patch.3.7/", "/t/patch.3.7/patch.xml", "/t/patch.3.7/lightmap.dds"},
  };
  for (const Case& c : cases) {
    const auto files = orvix::engine::landscape::patchFilesFor("/t/", c.version, 3, 7);
    EXPECT_EQ(files.folder, c.folder) << c.version;
    EXPECT_EQ(files.resource, c.resource);
    EXPECT_EQ(files.lightMap, c.lightMap);
  }
}

}  // namespace
}  // namespace orvix::test
