// Map records over generated navigation meshes: loading, unloading and
// reloading, the file and tile checks (one damaged copy per rule), the
// point test on two floors and the path search with its passes.
#include "client/data/maps/map_info.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "client/data/data_folder.h"
#include "support/navmesh_writer.h"

namespace cvdata::test {
namespace {

using orvix::test::NavFloor;
using orvix::test::NavMeshLayout;
using orvix::test::WriteNavMesh;
using orvix::test::WrittenNavMesh;
using Points = std::vector<std::array<float, 3>>;

// The tiles' references and sizes as the mesh holds them.
std::vector<std::pair<uint32_t, int>> meshTiles(const dtNavMesh& mesh) {
  std::vector<std::pair<uint32_t, int>> tiles;
  // getMaxTiles() counts tile slots, not loaded tiles. A slot that holds no tile still comes back
  // from getTile(), but with a null header, so both pointers are tested. The result keeps slot
  // order, which lets callers compare it directly with the order in the file.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile != nullptr && tile->header != nullptr)
      tiles.emplace_back(static_cast<uint32_t>(mesh.getTileRef(tile)), tile->dataSize);
  }
  return tiles;
}

// Fixture around one map record. use() puts a file in place, load() turns the int thrown on a
// Fatal line into a bool, and loadFails() checks what a refused file leaves behind. gtest builds a
// new fixture for each test, so map_ starts empty, but within a test it carries its state from one
// use() to the next.
class MapInfoTest : public DataFolderTest {
 protected:
  // Writes the mesh as "map.nav" and points the record at it.
  void use(const std::string& bytes) {
    write("map.nav", bytes);
    // A record that is loaded keeps its mesh on a further load(), so without this unload a test
    // that calls use() twice would go on checking the earlier file.
    map_.unload();
    map_.navMeshFile = "map.nav";
  }
  // True when the load succeeded; false when it wrote the Fatal line.
  bool load() {
    // Only an int is caught. An exception of another type leaves the helper and fails the test, so
    // it cannot pass for an expected load failure.
    try {
      map_.load();
      return true;
    } catch (int) {
      return false;
    }
  }
  // The result says only whether the load was refused. A wrong log line or a mesh left behind is
  // recorded through the EXPECT macros, so the calling test fails even though this returns true.
  bool loadFails(const std::string& reason) {
    // Lines from an earlier case would otherwise satisfy the checks below.
    log_.clear();
    if (load()) return false;
    EXPECT_EQ(map_.navMesh(), nullptr);
    EXPECT_TRUE(logged("[MapInfo::load]open map.nav failed\n"));
    EXPECT_TRUE(logged("[MapInfo::load]map.nav: " + reason + "\r\n")) << reason;
    return true;
  }

  MapInfo map_;
};

TEST_F(MapInfoTest, LoadUnloadReload) {
  const WrittenNavMesh written = WriteNavMesh(orvix::test::FlatSquareFloors());
  ASSERT_EQ(written.tiles.size(), 4u);
  use(written.bytes);
  ASSERT_TRUE(load());
  ASSERT_NE(map_.detourMesh(), nullptr);
  std::vector<std::pair<uint32_t, int>> expected;
  // References are compared as well as sizes. A Detour tile reference includes a salt, so equality
  // shows that each tile went back under the reference stored in the file and not under a newly
  // made one.
  for (const auto& tile : written.tiles) expected.emplace_back(tile.ref, tile.size);
  EXPECT_EQ(meshTiles(*map_.detourMesh()), expected);
  const dtNavMesh* first = map_.detourMesh();
  map_.load();  // loaded already: kept
  // The same address means that the second load did not build a new mesh.
  EXPECT_EQ(map_.detourMesh(), first);
  map_.unload();
  EXPECT_EQ(map_.navMesh(), nullptr);
  Points points;
  const float at[3] = {10, 0, 10};
  // With no mesh the search has to answer false; a start equal to its end is no exception.
  EXPECT_FALSE(map_.findPath(points, at, at));
  ASSERT_TRUE(load());
  EXPECT_EQ(meshTiles(*map_.detourMesh()), expected);
}

// The file is read as bytes: a carriage return before a line feed inside a
// tile stays (a text-mode read dropped it and the tile ran past the end).
TEST_F(MapInfoTest, LineEndBytesSurviveTheRead) {
  WrittenNavMesh written = WriteNavMesh(orvix::test::FlatSquareFloors());
  // 60 bytes into a tile is the header's walkableHeight, a little-endian float. Overwriting its
  // two low bytes changes low mantissa bits only, so the value stays finite and the header still
  // passes the checks.
  const size_t walkableHeight = written.tiles[0].offset + 60;
  written.bytes[walkableHeight] = '\r';
  written.bytes[walkableHeight + 1] = '\n';
  use(written.bytes);
  ASSERT_TRUE(load());
  EXPECT_EQ(meshTiles(*map_.detourMesh()).size(), 4u);
}

TEST_F(MapInfoTest, RecordWithoutMeshFileLoadsNothing) {
  // An empty file name is a valid record: the load returns normally and there is just no mesh. A
  // name whose file is absent is an error, as the second half shows.
  ASSERT_TRUE(load());
  EXPECT_EQ(map_.navMesh(), nullptr);
  map_.navMeshFile = "absent.nav";
  log_.clear();
  EXPECT_FALSE(load());
  EXPECT_TRUE(logged("[MapInfo::load]open absent.nav failed\n"));
}

TEST_F(MapInfoTest, EarlyZeroReferenceEndsTheTileList) {
  WrittenNavMesh written = WriteNavMesh(orvix::test::FlatSquareFloors());
  // Each tile is preceded by its reference at offset - 8 and its size at offset - 4. Zeroing the
  // second tile's reference ends the list there, although the count in the file header is
  // unchanged, and the first tile is kept.
  orvix::test::putLittle(written.bytes, written.tiles[1].offset - 8, 0);
  use(written.bytes);
  ASSERT_TRUE(load());
  EXPECT_EQ(meshTiles(*map_.detourMesh()).size(), 1u);
}

// One damaged copy per rule of the file and tile checks; each makes the
// whole load fail with the Fatal line and keeps no mesh.
TEST_F(MapInfoTest, DamagedFilesFailTheLoad) {
  const WrittenNavMesh written = WriteNavMesh(orvix::test::FlatSquareFloors());
  const size_t tile = written.tiles[0].offset;
  // Reads a 32-bit little-endian value at a byte distance from the start of the first tile. It
  // goes from the high byte down, so the bytes 2c 01 00 00 give 0x12c, which is 300.
  const auto header = [&](const std::string& bytes, size_t field) {
    uint32_t value = 0;
    for (int k = 3; k >= 0; --k)
      value = (value << 8) | static_cast<uint8_t>(bytes[tile + field + k]);
    return static_cast<int32_t>(value);
  };
  const int32_t polyCount = header(written.bytes, 24);
  const int32_t vertCount = header(written.bytes, 28);
  const int32_t maxLinks = header(written.bytes, 32);
  const int32_t detailMeshCount = header(written.bytes, 36);
  const int32_t detailVertCount = header(written.bytes, 40);
  const int32_t detailTriCount = header(written.bytes, 44);
  const int32_t bvNodeCount = header(written.bytes, 48);
  // With more than one polygon, polyCount - 1 stays above zero and the bounding-volume tree has an
  // inner node as well as leaves, so firstNode() finds both kinds.
  ASSERT_GT(polyCount, 1);
  ASSERT_GT(bvNodeCount, 1);
  // Detour pads each section of a tile to four bytes: 5 becomes 8 and 8 stays 8.
  const auto align4 = [](size_t n) { return (n + 3) & ~size_t{3}; };
  // The sections follow the 100-byte header in Detour's order: vertices (12 bytes each), polygons
  // (32), links (12), detail meshes (12), detail vertices (12), detail triangles (4) and tree
  // nodes (16). With 10 vertices the polygons would begin at tile + 100 + 120. The 12-byte link
  // holds for 32-bit polygon references.
  const size_t verts = tile + 100;
  const size_t polys = verts + align4(12 * vertCount);
  const size_t details = polys + align4(32 * polyCount) + align4(12 * maxLinks);
  const size_t detailTris = details + align4(12 * detailMeshCount) + align4(12 * detailVertCount);
  const size_t bvTree = detailTris + align4(4 * detailTriCount);
  // Finds the first leaf or inner node. The last four bytes of a 16-byte node hold a polygon index
  // when they are zero or more, and a negated skip distance when negative. header() adds the tile
  // offset itself, so it is taken off the absolute position here.
  const auto firstNode = [&](const std::string& bytes, bool leaf) {
    for (int32_t n = 0; n < bvNodeCount; ++n) {
      const size_t at = bvTree + 16 * n;
      if ((header(bytes, at + 12 - tile) >= 0) == leaf) return at;
    }
    return bvTree;
  };
  // The bit pattern of a quiet NaN, written as an integer so that the exact bits reach the file.
  const uint32_t nan = 0x7fc00000;

  struct Case {
    const char* reason;
    // Changes a fresh copy of the good file. The lambdas may hold references to the locals above
    // because they run before this test returns.
    std::function<void(std::string&)> damage;
    bool oneTile;  // the tile count cut to 1, so that only the damaged tile is read
  };
  using orvix::test::putFloat;
  using orvix::test::putLittle;
  const auto putByte = [](std::string& b, size_t at, uint8_t v) { b[at] = static_cast<char>(v); };
  // The file header is 40 bytes: magic at 0, version at 4, tile count at 8, origin at 12 to 20,
  // tile width at 24 and height at 28, then the tile and polygon maxima at 32 and 36. The size
  // 1e-30 is positive and the origin 2e9 is finite, so a test for sign or finiteness alone would
  // let them through. In the salt case the low bit is set so that the reference is not the zero
  // that ends the list.
  const std::vector<Case> cases = {
      {"wrong magic", [](std::string& b) { b[0] = 'X'; }, false},
      {"wrong version", [](std::string& b) { putLittle(b, 4, 2); }, false},
      {"tile count out of range", [](std::string& b) { putLittle(b, 8, 5); }, false},
      {"tile count out of range", [](std::string& b) { putLittle(b, 8, 0xffffffff); }, false},
      {"origin or tile size not usable", [=](std::string& b) { putLittle(b, 12, nan); }, false},
      {"origin or tile size not usable", [](std::string& b) { putFloat(b, 24, 0.0f); }, false},
      {"origin or tile size not usable", [](std::string& b) { putFloat(b, 28, -1.0f); }, false},
      {"origin or tile size not usable", [](std::string& b) { putFloat(b, 28, 1e-30f); }, false},
      {"origin or tile size not usable", [](std::string& b) { putFloat(b, 16, 2e9f); }, false},
      {"tile or polygon maximum out of range", [](std::string& b) { putLittle(b, 32, 0); }, false},
      {"tile or polygon maximum out of range", [](std::string& b) { putLittle(b, 32, 1u << 30); },
       false},
      {"tile or polygon maximum out of range", [](std::string& b) { putLittle(b, 36, 65537); },
       false},
      {"tile data past the end",
       [&](std::string& b) { putLittle(b, tile - 4, static_cast<uint32_t>(b.size())); }, false},
      {"tile reference without salt",
       [&](std::string& b) { putLittle(b, tile - 8, (written.tiles[0].ref & 0x3ffffu) | 1u); },
       false},
      {"tile header does not fit", [&](std::string& b) { putLittle(b, tile - 4, 60); }, true},
      {"negative count", [&](std::string& b) { putLittle(b, tile + 40, 0xffffffff); }, true},
      {"sections past the tile size", [&](std::string& b) { putLittle(b, tile + 28, 100000); },
       true},
      {"more polygons than the mesh allows", [](std::string& b) { putLittle(b, 36, 1); }, true},
      {"no link room", [&](std::string& b) { putLittle(b, tile + 32, 0); }, true},
      {"header value not finite", [&](std::string& b) { putLittle(b, tile + 96, nan); }, true},
      {"vertex out of range", [&](std::string& b) { putLittle(b, verts + 4, nan); }, true},
      {"vertex out of range", [&](std::string& b) { putFloat(b, verts, 2e9f); }, true},
      {"detail mesh empty", [&](std::string& b) { putByte(b, details + 9, 0); }, true},
      {"detail triangle index",
       [&](std::string& b) {
         // A detail mesh entry holds its first triangle at byte 4, its vertex count at 8 and its
         // triangle count at 9.
         const uint32_t triBase = static_cast<uint32_t>(header(b, details + 4 - tile));
         // Copies the first corner over the second. Both indices are in range, but a triangle with
         // two equal corners has no area and is refused.
         putByte(b, detailTris + 4 * triBase + 1,
                 static_cast<uint8_t>(b[detailTris + 4 * triBase]));
       },
       true},
      {"detail mesh without boundary",
       [&](std::string& b) {
         const uint32_t triBase = static_cast<uint32_t>(header(b, details + 4 - tile));
         const uint8_t triCount = static_cast<uint8_t>(b[details + 9]);
         // The fourth byte of a detail triangle flags which of its edges lie on the polygon's
         // boundary. With all the flags cleared, a search for the nearest boundary edge would find
         // none.
         for (uint32_t t = 0; t < triCount; ++t) putByte(b, detailTris + 4 * (triBase + t) + 3, 0);
       },
       true},
      {"polygon vertex count", [&](std::string& b) { putByte(b, polys + 30, 0); }, true},
      {"polygon vertex count", [&](std::string& b) { putByte(b, polys + 30, 7); }, true},
      {"polygon vertex index",
       [&](std::string& b) {
         // A polygon holds six 16-bit vertex indices from byte 4, six neighbours from byte 16, its
         // vertex count at 30, and its area and type at 31. The index vertCount is the first one
         // past the end; 300 would be stored as 2c 01.
         b[polys + 4] = static_cast<char>(vertCount & 0xff);
         b[polys + 5] = static_cast<char>(vertCount >> 8);
       },
       true},
      {"neighbour index",
       [&](std::string& b) {
         // Neighbours are stored as index plus one, with zero for none. That makes polyCount the
         // last valid value and polyCount + 1 the first bad one.
         b[polys + 16] = static_cast<char>((polyCount + 1) & 0xff);
         b[polys + 17] = static_cast<char>((polyCount + 1) >> 8);
       },
       true},
      {"outer link side",
       [&](std::string& b) {
         // Gives 0x8008. The high bit marks an edge that leads to another tile, and the low part
         // names the side, which runs from 0 to 7, so 8 is the first value out of range.
         b[polys + 16] = 8;
         b[polys + 17] = static_cast<char>(0x80);
       },
       true},
      {"polygon type out of place", [&](std::string& b) { putByte(b, polys + 31, 0x40 | 63); },
       true},
      {"detail range", [&](std::string& b) { putLittle(b, details, 0x7fffffff); }, true},
      {"detail triangle index",
       [&](std::string& b) {
         const uint32_t triBase = static_cast<uint32_t>(header(b, details + 4 - tile));
         // Corner indices count the polygon's own vertices first and then the extra detail
         // vertices; 200 lies past both.
         putByte(b, detailTris + 4 * triBase, 200);
       },
       true},
      {"bounding-volume leaf",
       [&](std::string& b) { putLittle(b, firstNode(b, true) + 12, polyCount); }, true},
      {"bounding-volume escape",
       [&](std::string& b) {
         // The first inner node is the root at index 0. A skip of bvNodeCount would land exactly
         // at the end of the tree, so one more goes beyond it.
         putLittle(b, firstNode(b, false) + 12, static_cast<uint32_t>(-(bvNodeCount + 1)));
       },
       true},
      {"off-mesh polygons do not match their connections",
       [&](std::string& b) { putLittle(b, tile + 56, polyCount - 1); }, true},
      {"a polygon without its detail mesh",
       [&](std::string& b) { putLittle(b, tile + 36, polyCount - 1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string bytes = written.bytes;
    // The count is cut before the damage is applied, so a case that changes the tile size or a
    // section count is judged on the first tile and not on what follows it.
    if (c.oneTile) putLittle(bytes, 8, 1);
    c.damage(bytes);
    use(bytes);
    EXPECT_TRUE(loadFails(c.reason));
    // After a refused load both queries must answer as they do for a record with no mesh.
    Points points;
    float out[3];
    const float at[3] = {10, 0, 10};
    EXPECT_FALSE(map_.findPath(points, at, at));
    EXPECT_FALSE(map_.isOnMesh(at, out, 5.0f));
  }
  (void)detailVertCount;
}

TEST_F(MapInfoTest, PointTestOnTwoFloors) {
  use(WriteNavMesh(orvix::test::TwoStoreyFloors()).bytes);
  ASSERT_TRUE(load());
  struct Case {
    float y;
    float extent;
    bool found;
    float groundY;
  };
  // The floors lie at 0 and 10, and extent reaches up and down from y. At 5 with extent 1 the span
  // is 4 to 6 and meets neither floor. At 30 with extent 25 it is 5 to 55, which takes in the
  // upper floor but not the lower one.
  const Case cases[] = {{10.3f, 1.0f, true, 10.0f},
                        {0.3f, 1.0f, true, 0.0f},
                        {5.0f, 1.0f, false, 0.0f},
                        {30.0f, 4.0f, false, 0.0f},
                        {30.0f, 25.0f, true, 10.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    const float at[3] = {15, c.y, 15};
    float out[3] = {0, 0, 0};
    ASSERT_EQ(map_.isOnMesh(at, out, c.extent), c.found);
    if (c.found) {
      // The height has a wide tolerance because the generated mesh lies a little above its floor;
      // x is expected back almost unchanged.
      EXPECT_NEAR(out[1], c.groundY, 0.5f);
      EXPECT_NEAR(out[0], 15.0f, 0.01f);
    }
  }
  const float bad[3] = {std::numeric_limits<float>::quiet_NaN(), 0, 0};
  // With an extent of 3e9 the span would reach back down to the floors, so the false result has to
  // come from the size of the coordinate and not from an empty search.
  const float far[3] = {15, 2e9f, 15};
  float out[3];
  EXPECT_FALSE(map_.isOnMesh(bad, out, 5.0f));
  EXPECT_FALSE(map_.isOnMesh(far, out, 3e9f));
}

// A sloped floor: the height query, the point test and a route up it
// follow its surface, and the same floors give the same bytes. The mesh
// lies on the tops of the builder's cells (0.2 high): from the surface to
// 0.35 above it.
TEST_F(MapInfoTest, HeightsAlongASlope) {
  const std::string bytes = WriteNavMesh(orvix::test::SlopeFloors()).bytes;
  EXPECT_EQ(WriteNavMesh(orvix::test::SlopeFloors()).bytes, bytes);
  // Guards the comparison above: a writer that ignored its floors would give equal bytes for these
  // as well.
  EXPECT_NE(WriteNavMesh(orvix::test::FlatSquareFloors()).bytes, bytes);
  use(bytes);
  ASSERT_TRUE(load());
  const auto onSurface = [](float height, float ground) {
    return height >= ground - 0.05f && height <= ground + 0.35f;
  };
  const float extents[3] = {1, 2, 1};
  struct Case {
    float x, z, ground;
  };
  // The ground rises by 1 for every 5 in x between 10 and 20 and is flat outside: 12.5 gives (12.5
  // - 10) / 5 = 0.5, 19 gives 1.8, and 25 stays at 2.
  for (const Case& c :
       {Case{6, 15, 0}, Case{11, 13, 0.2f}, Case{12.5f, 15, 0.5f}, Case{15, 17, 1.0f},
        Case{17.5f, 15, 1.5f}, Case{19, 12, 1.8f}, Case{25, 15, 2.0f}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    const float at[3] = {c.x, c.ground + 0.5f, c.z};
    // A height far below the floors, so a call that returned true without writing a result would
    // fail the next check.
    float height = -100;
    ASSERT_TRUE(map_.meshHeight(at, extents, height));
    EXPECT_PRED2(onSurface, height, c.ground);
    float out[3] = {0, 0, 0};
    ASSERT_TRUE(map_.isOnMesh(at, out, 1.0f));
    EXPECT_PRED2(onSurface, out[1], c.ground);
  }
  // Off the floors' band nothing answers.
  const float beside[3] = {15, 1, 25};
  float height = 0;
  EXPECT_FALSE(map_.meshHeight(beside, extents, height));

  Points points;
  const float foot[3] = {5, 0, 15}, top[3] = {25, 2, 15};
  ASSERT_TRUE(map_.findPath(points, foot, top));
  ASSERT_GE(points.size(), 2u);
  EXPECT_NEAR(points.back()[0], 25.0f, 0.01f);
  for (const auto& point : points) {
    SCOPED_TRACE(point[0]);
    // The clamp gives the flat ends their own height: x = 5 counts as 10 and gives 0, x = 15 gives
    // 1, and x = 25 counts as 20 and gives 2.
    EXPECT_PRED2(onSurface, point[1], (std::clamp(point[0], 10.0f, 20.0f) - 10) / 5);
  }
}

TEST_F(MapInfoTest, PathSearches) {
  use(WriteNavMesh(orvix::test::LCorridorFloors()).bytes);
  ASSERT_TRUE(load());
  Points points;
  // Start and end on one polygon: the start and the ground under the end.
  const float start[3] = {3, 0, 3};
  // The end lies 0.3 above the floor, so the checks can tell the ground point from the point
  // passed in.
  const float near[3] = {4, 0.3f, 3.5f};
  ASSERT_TRUE(map_.findPath(points, start, near));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0], (std::array<float, 3>{3, 0, 3}));
  EXPECT_NEAR(points[1][0], 4.0f, 0.01f);
  EXPECT_NEAR(points[1][1], 0.0f, 0.5f);

  // Round the corner: the route ends at the end point itself.
  const float corner[3] = {27.5f, 0, 28};
  ASSERT_TRUE(map_.findPath(points, start, corner));
  // A straight line would need two points; the third shows that the route bends at the inner
  // corner.
  ASSERT_GE(points.size(), 3u);
  EXPECT_NEAR(points.back()[0], 27.5f, 0.01f);
  EXPECT_NEAR(points.back()[2], 28.0f, 0.01f);

  // An end 150 above the mesh is found by the second box.
  const float high[3] = {27.5f, 150, 28};
  ASSERT_TRUE(map_.findPath(points, start, high));
  EXPECT_NEAR(points.back()[1], 0.0f, 0.5f);

  // No end polygon within (8, 200, 8): false with an empty list.
  const float far[3] = {500, 0, 500};
  // The list still holds the previous route here, so a failed search has to clear it and not
  // merely leave it alone.
  EXPECT_FALSE(map_.findPath(points, start, far));
  EXPECT_TRUE(points.empty());
  const float offStart[3] = {300, 0, 300};
  EXPECT_FALSE(map_.findPath(points, offStart, corner));
}

TEST_F(MapInfoTest, PartialRouteAcrossIslands) {
  use(WriteNavMesh(orvix::test::IslandFloors()).bytes);
  ASSERT_TRUE(load());
  Points points;
  const float start[3] = {3, 0, 5};
  const float end[3] = {25, 0, 5};
  // A route that stops short still returns true. A caller that must know whether the end was
  // reached has to compare the last point with it.
  ASSERT_TRUE(map_.findPath(points, start, end));
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(points.front(), (std::array<float, 3>{3, 0, 5}));
  // The route stops at the first island's edge nearest the end.
  EXPECT_LT(points.back()[0], 11.0f);
  EXPECT_GT(points.back()[0], 8.0f);
}

// A route that each pass advances only a little: without the pass limit
// the search would go on pass after pass.
TEST_F(MapInfoTest, PassesStopAfterTheLimit) {
  // 512 tiles along a floor 1023 long makes each tile about 2 wide, and no polygon crosses a tile
  // border, so the route needs hundreds of polygons.
  NavMeshLayout strip;
  strip.tilesX = 512;
  strip.tilesZ = 1;
  strip.tileCells = 4;
  use(WriteNavMesh({{0.5f, 0.5f, 1023.5f, 7.5f, 0}}, strip).bytes);
  // The pool size is set while no mesh is loaded, and again below after an unload, so that the
  // following load() works with it.
  map_.setQueryNodes(8);
  ASSERT_TRUE(load());
  Points points;
  const float start[3] = {1.5f, 0, 1};
  const float end[3] = {1022.5f, 0, 1};
  log_.clear();
  ASSERT_TRUE(map_.findPath(points, start, end));
  EXPECT_TRUE(logged("[MapInfo::findPath]route cut after 64 passes\r\n"));
  ASSERT_FALSE(points.empty());
  // With 8 nodes, one of them the start, a pass can advance about 7 polygons or 14 units. 64
  // passes then give about 896, short of the end at 1022.5.
  EXPECT_LT(points.back()[0], 1000.0f);

  // With the full node pool the same route ends in one pass.
  map_.unload();
  map_.setQueryNodes(MapInfo::kQueryNodes);
  ASSERT_TRUE(load());
  // Without this the line from the first search would still be in the log and the check for its
  // absence would fail.
  log_.clear();
  ASSERT_TRUE(map_.findPath(points, start, end));
  EXPECT_FALSE(logged("[MapInfo::findPath]route cut after 64 passes\r\n"));
  EXPECT_GT(points.back()[0], 1021.0f);
}

}  // namespace
}  // namespace cvdata::test
