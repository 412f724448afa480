// The terrain tile: the maximum level that fits a tile, switching
// distances (flat tiles drop straight to the top level), levels chosen by
// distance, forced and capped, the base-map distance, neighbour masks and
// the largest level step, the GPU constants, and the collision shape found
// by rays and by the ground-height point, gone while the tile is hidden,
// with each tile's mesh built when a query first reaches its box; each
// tile's vertices as the field's, and its switching distances made at
// their first read from the vertices they were asked for.
#include <ode/ode.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"
#include "orvix/engine/landscape/terrain_height.h"
#include "orvix/engine/node.h"
#include "orvix/engine/pass_camera.h"
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::CollideProperty;
using orvix::engine::CollidePropertyTerrain;
using orvix::engine::landscape::kSideNextCol;
using orvix::engine::landscape::PatchEx;
using orvix::engine::landscape::sideMask;
using orvix::math::Vector3f;

// The slope of the test images: sample 2 × column, 32 units of height for
// 255, one unit a cell.
float slopeHeight(float x) { return 2.0f * x * 32.0f / 255.0f; }

class PatchExTest : public TerrainTest {
 protected:
  TerrainRef flatTerrain() {
    putFlat("terrain/height.png", 129);
    TerrainRef terrain = loadTerrain("flat.landscape", description(16).text());
    if (terrain) terrain->checkLoaded();
    return terrain;
  }
  TerrainRef slopedTerrain() {
    putHeights("terrain/height.png", 129,
               [](uint32_t c, uint32_t) { return uint8_t(std::min(2 * c, 255u)); });
    TerrainRef terrain = loadTerrain("slope.landscape", description(16).text());
    if (terrain) terrain->checkLoaded();
    return terrain;
  }
  // A camera at the eye looking down the tile's centre line, 600 pixels
  // high.
  static orvix::engine::PassCamera cameraAt(const Vector3f& eye) {
    orvix::engine::PassCamera camera;
    camera.setLookAt(eye, Vector3f(eye.x, eye.y - 1, eye.z + 1), Vector3f(0, 1, 0));
    camera.setViewport(0, 0, 800, 600);
    return camera;
  }
  // The eye at distance d from the tile's box centre, straight above it.
  static Vector3f above(PatchEx& tile, float d) {
    const orvix::engine::Box& b = tile.box();
    return Vector3f(b.center[0], b.center[1] + d, b.center[2]);
  }
};

TEST_F(PatchExTest, TheHighestLevelMustFitTheTile) {
  TerrainRef terrain = flatTerrain();
  ASSERT_TRUE(terrain);
  struct Case {
    int32_t maxMipLevel;
    bool accepted;
  };
  for (const Case& c : {Case{5, true}, Case{6, false}, Case{0, true}}) {
    SCOPED_TRACE(c.maxMipLevel);
    terrain->maxMipLevel = c.maxMipLevel;
    log_.clear();
    auto object = q5Kernel_CreateObject("landscape::PatchEx");
    auto* tile = dynamic_cast<PatchEx*>(object.get());
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->init(0, 0, 0, {}, terrain.get(), false, false), c.accepted);
    EXPECT_EQ(tile->initialised, c.accepted);
    EXPECT_EQ(
        logged("Invalid maximum mipmap specifed, must be n, such that 2^(n-1)+1 < tileSize \n"),
        !c.accepted);
  }
  auto object = q5Kernel_CreateObject("landscape::PatchEx");
  EXPECT_FALSE(dynamic_cast<PatchEx*>(object.get())->init(0, 0, 0, {}, nullptr, false, false));
}

TEST_F(PatchExTest, LevelsByDistanceForcedCappedAndTheBaseMapDistance) {
  TerrainRef terrain = flatTerrain();
  ASSERT_TRUE(terrain);
  PatchEx& tile = *terrain->patch(5);
  // Flat: every level switches at the box diagonal.
  ASSERT_EQ(tile.lodDistanceSq.size(), 6u);
  for (float d : tile.lodDistanceSq) EXPECT_FLOAT_EQ(d, tile.boxDiagonalSq);
  const float diagonal = std::sqrt(tile.boxDiagonalSq);
  struct Case {
    const char* label;
    float distance;
    int32_t forced, cap;
    int32_t level;
  };
  const Case cases[] = {
      {"inside the diagonal", diagonal * 0.9f, -1, 0, 0},
      {"beyond the diagonal", diagonal * 1.1f, -1, 0, 5},
      {"forced full detail far away", diagonal * 10, 0, 0, 0},
      {"forced level near", 1.0f, 3, 0, 3},
      {"capped at 2", diagonal * 10, -1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    terrain->forcedLod = c.forced;
    terrain->lodCap = c.cap;
    auto camera = cameraAt(above(tile, c.distance));
    tile.updateLod(camera);
    EXPECT_EQ(tile.lod, c.level);
  }
  terrain->forcedLod = -1;
  terrain->lodCap = 0;
  terrain->basemapDistance = 50.0f;
  auto atDistance = cameraAt(above(tile, 50.0f));
  tile.updateLod(atDistance);
  EXPECT_FALSE(tile.farFromCamera);
  auto beyond = cameraAt(above(tile, 50.01f));
  tile.updateLod(beyond);
  EXPECT_TRUE(tile.farFromCamera);
  terrain->useBasemap = false;
  tile.updateLod(beyond);
  EXPECT_FALSE(tile.farFromCamera);
}

TEST_F(PatchExTest, ABumpyTileSwitchesFartherForCoarserLevels) {
  putHeights("terrain/height.png", 129,
             [](uint32_t c, uint32_t r) { return uint8_t(((c * 7 + r * 13) % 5) * 10); });
  TerrainRef terrain = loadTerrain("bumpy.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  PatchEx& tile = *terrain->patch(0);
  EXPECT_FLOAT_EQ(tile.lodDistanceSq[0], tile.boxDiagonalSq);
  for (size_t level = 1; level < tile.lodDistanceSq.size(); ++level)
    EXPECT_GT(tile.lodDistanceSq[level], tile.boxDiagonalSq) << level;
  // Between two switching distances the lower level holds.
  const float between = std::sqrt(tile.lodDistanceSq[1]) * 1.0001f;
  auto camera = cameraAt(above(tile, between));
  tile.updateLod(camera);
  EXPECT_GE(tile.lod, 1);
  EXPECT_GE(tile.lodDistanceSq[static_cast<size_t>(tile.lod)], 0.0f);
  EXPECT_GE(between * between, tile.lodDistanceSq[static_cast<size_t>(tile.lod)]);
}

// The switching distances of every level, against the rule computed
// plainly: for each block of 2^level cells, the largest height difference
// between its vertices and the two triangles of its corners (the diagonal
// from the block's first row's end to the next block row's start, or with
// strips on every second block row the main diagonal).
TEST_F(PatchExTest, SwitchingDistancesFollowTheBlockErrorsExactly) {
  putHeights("terrain/height.png", 129,
             [](uint32_t c, uint32_t r) { return uint8_t((c * 2654435761u ^ r * 40503u) >> 7); });
  TerrainRef terrain = loadTerrain("rough.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  for (bool strips : {false, true}) {
    SCOPED_TRACE(strips ? "strips" : "lists");
    terrain->useStrips = strips;
    for (int index : {0, 5, 15}) {
      PatchEx& tile = *terrain->patch(index);
      tile.computeLodDistances();
      const int w = 33;
      auto h = [&](int r, int c) { return tile._positions[static_cast<size_t>(r * w + c)].y; };
      ASSERT_EQ(tile.lodDistanceSq.size(), 6u);
      for (int level = 1; level <= 5; ++level) {
        const int s = 1 << level;
        float delta = 0;
        for (int r0 = 0; r0 + s <= 32; r0 += s)
          for (int c0 = 0; c0 + s <= 32; c0 += s) {
            const bool main = strips && (r0 / s) % 2 != 0;
            const float y00 = h(r0, c0), y10 = h(r0, c0 + s), y01 = h(r0 + s, c0),
                        y11 = h(r0 + s, c0 + s);
            for (int r = r0; r <= r0 + s; ++r)
              for (int c = c0; c <= c0 + s; ++c) {
                const float u = float(c - c0) / float(s), v = float(r - r0) / float(s);
                float plane;
                if (!main)
                  plane = u + v <= 1.0f ? y00 + u * (y10 - y00) + v * (y01 - y00)
                                        : y11 + (1.0f - u) * (y01 - y11) + (1.0f - v) * (y10 - y11);
                else
                  plane = u >= v ? y00 + (u - v) * (y10 - y00) + v * (y11 - y00)
                                 : y00 + u * (y11 - y00) + (v - u) * (y01 - y00);
                delta = std::max(delta, std::fabs(h(r, c) - plane));
              }
          }
        const float expected =
            std::max(7.5f * delta * delta * tile.boxDiagonalSq, tile.boxDiagonalSq);
        EXPECT_EQ(tile.lodDistanceSq[static_cast<size_t>(level)], expected)
            << "tile " << index << " level " << level;
      }
    }
  }
}

// Heights that repeat every tile give every tile the same distances. A
// fresh terrain makes none; a tile makes its own at its first read (here
// its first level choice); a tile asked for them and not yet read keeps
// those of the vertices of that moment when new vertices come, and a new
// request takes the new ones.
TEST_F(PatchExTest, SwitchingDistancesAreMadeAtTheirFirstReadFromTheVerticesAskedFor) {
  putHeights("terrain/height.png", 129, [](uint32_t c, uint32_t r) {
    return uint8_t(((c % 32) * 7 + (r % 32) * 13) % 50 * 5);
  });
  TerrainRef terrain = loadTerrain("repeat.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  for (int i = 0; i < 16; ++i) EXPECT_FALSE(terrain->patch(i)->lodDistanceSq.made()) << i;
  PatchEx& seen = *terrain->patch(5);
  auto camera = cameraAt(above(seen, 100.0f));
  seen.updateLod(camera);
  EXPECT_TRUE(seen.lodDistanceSq.made());
  EXPECT_FALSE(terrain->patch(1)->lodDistanceSq.made());
  const std::vector<float> first(seen.lodDistanceSq.begin(), seen.lodDistanceSq.end());
  ASSERT_EQ(first.size(), 6u);
  EXPECT_GT(first[1], seen.boxDiagonalSq);

  putHeights("terrain/height.png", 129,
             [](uint32_t c, uint32_t) { return uint8_t(std::min(2 * c, 255u)); });
  orvix::kernel::ResLoader::instance().load(terrain->getHeightField(), true);
  ASSERT_TRUE(terrain->checkLoaded());
  PatchEx& unread = *terrain->patch(1);
  EXPECT_FLOAT_EQ(unread._positions[1].y, slopeHeight(static_cast<float>(unread.originX + 1)));
  EXPECT_EQ(std::vector<float>(unread.lodDistanceSq.begin(), unread.lodDistanceSq.end()), first);
  EXPECT_EQ(std::vector<float>(seen.lodDistanceSq.begin(), seen.lodDistanceSq.end()), first);
  unread.computeLodDistances();
  EXPECT_FALSE(unread.lodDistanceSq.made());
  // A plane: every level switches at the box diagonal.
  for (float d : unread.lodDistanceSq) EXPECT_FLOAT_EQ(d, unread.boxDiagonalSq);
}

// Each tile's vertices and normals are its run of the field's, exactly, and
// its box is theirs.
TEST_F(PatchExTest, EveryTileHoldsItsRunOfTheFieldsVerticesAndTheirBox) {
  putHeights("terrain/height.png", 129,
             [](uint32_t c, uint32_t r) { return uint8_t((c * 2654435761u ^ r * 40503u) >> 9); });
  TerrainRef terrain = loadTerrain("runs.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  const orvix::engine::HeightField& field = *terrain->getHeightField();
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    PatchEx& tile = *terrain->patch(i);
    ASSERT_EQ(tile._positions.size(), 33u * 33u);
    ASSERT_EQ(tile._normals.size(), 33u * 33u);
    Vector3f low = tile._positions[0], high = low;
    for (size_t r = 0; r <= 32; ++r)
      for (size_t c = 0; c <= 32; ++c) {
        const size_t from = (static_cast<size_t>(tile.originY) + r) * 129 + tile.originX + c;
        const Vector3f& p = tile._positions[r * 33 + c];
        const Vector3f& n = tile._normals[r * 33 + c];
        ASSERT_TRUE(p.x == field.positions[from].x && p.y == field.positions[from].y &&
                    p.z == field.positions[from].z)
            << r << " " << c;
        ASSERT_TRUE(n.x == field.normals[from].x && n.y == field.normals[from].y &&
                    n.z == field.normals[from].z)
            << r << " " << c;
        low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
      }
    const orvix::engine::Box& b = tile.box();
    EXPECT_EQ(b.center[0], (low.x + high.x) / 2);
    EXPECT_EQ(b.center[1], (low.y + high.y) / 2);
    EXPECT_EQ(b.center[2], (low.z + high.z) / 2);
    EXPECT_EQ(b.extent[0], high.x - b.center[0]);
    EXPECT_EQ(b.extent[1], std::max(high.y - b.center[1], 0.001f));
    EXPECT_EQ(b.extent[2], high.z - b.center[2]);
  }
}

TEST_F(PatchExTest, NeighbourMasksAndTheLargestLevelStep) {
  TerrainRef terrain = flatTerrain();
  ASSERT_TRUE(terrain);
  // Tile 5 of the 4 × 4 grid has all four neighbours.
  PatchEx& tile = *terrain->patch(5);
  PatchEx* around[4] = {tile.neighbourPrevRow, tile.neighbourNextRow, tile.neighbourPrevCol,
                        tile.neighbourNextCol};
  for (PatchEx* n : around) ASSERT_NE(n, nullptr);
  struct Case {
    const char* label;
    int32_t own;
    int32_t neighbours[4];  // previous row, next row, previous column, next column
    int32_t maxDelta;
    int32_t level;
    uint32_t mask;
  };
  const Case cases[] = {
      {"all at its level", 2, {2, 2, 2, 2}, -1, 2, 0},
      {"finer neighbours", 3, {0, 1, 2, 3}, -1, 3, 0},
      {"two coarser on the next column", 1, {1, 1, 1, 3}, -1, 1, 0x82000000u},
      {"every side coarser", 0, {1, 2, 3, 4}, -1, 0, 0x84838281u},
      {"raised to one step below", 0, {0, 0, 0, 3}, 1, 2, 0x81000000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    terrain->maxLodDelta = c.maxDelta;
    tile.lod = c.own;
    for (int i = 0; i < 4; ++i) around[i]->lod = c.neighbours[i];
    EXPECT_NE(tile.selectIndexBuffer(device_.get()), nullptr);
    EXPECT_EQ(tile.lod, c.level);
    EXPECT_EQ(tile.neighbourMask(), c.mask);
  }
  EXPECT_EQ(sideMask(kSideNextCol, 2), 0x82000000u);
  // Tiles share the lists: the same level and mask ask the device once.
  const size_t arrays = device_->callsStartingWith("AllocIndexArray").size();
  PatchEx& other = *terrain->patch(10);
  other.lod = 0;
  for (PatchEx* n : {other.neighbourPrevRow, other.neighbourNextRow, other.neighbourPrevCol,
                     other.neighbourNextCol})
    n->lod = 0;
  terrain->maxLodDelta = -1;
  tile.lod = 0;
  for (PatchEx* n : around) n->lod = 0;
  EXPECT_EQ(other.selectIndexBuffer(device_.get()), tile.selectIndexBuffer(device_.get()));
  EXPECT_EQ(device_->callsStartingWith("AllocIndexArray").size(), arrays + 1);
}

TEST_F(PatchExTest, TheQueuesUploadMakesPositionAndNormalArraysAndCutsNothing) {
  TerrainRef terrain = flatTerrain();
  ASSERT_TRUE(terrain);
  PatchEx& tile = *terrain->patch(0);
  log_.clear();
  tile.RenderDatas::update(device_.get());
  EXPECT_NE(tile._positionArray, nullptr);
  EXPECT_NE(tile._normalArray, nullptr);
  EXPECT_FALSE(logged("[RenderDatas::update]"));
}

TEST_F(PatchExTest, GpuConstantsScaleTheLayersAcrossTheTileAndTheLightMapAcrossTheTerrain) {
  putFlat("terrain/height.png", 129);
  LandscapeText text = description(0);
  text.scale = "4,32,4";
  text.tiles.assign(16, {{"a.dds", "", 8, -1}, {"b.dds", "", 2, -1}});
  TerrainRef terrain = loadTerrain("constants.landscape", text.text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  PatchEx& tile = *terrain->patch(6);  // row 1, column 2
  struct Case {
    const char* name;
    bool known;
    float value[4];
  };
  const Case cases[] = {
      {"0", true, {8.0f / 128, 8.0f / 128, 0, 0}},
      {"1tiling", true, {2.0f / 128, 2.0f / 128, 0, 0}},
      {"2", true, {0, 0, 0, 0}},
      {"alpha", true, {1.0f / 128, 1.0f / 128, 0, 0}},
      {"l", true, {1.0f / 512, 1.0f / 512, 0, 0}},
      {"p", true, {64 * 4, 0, 32 * 4, 0}},
      {"x", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value[4] = {-1, -1, -1, -1};
    EXPECT_EQ(tile.shaderConstant(c.name, value), c.known);
    if (c.known)
      for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(value[i], c.value[i]) << i;
  }
}

TEST_F(PatchExTest, RaysFindTheTileWithTheBarrierMaskUnlessItIsHidden) {
  TerrainRef terrain = slopedTerrain();
  ASSERT_TRUE(terrain);
  // The query runs from the last tile: the space is the terrain's.
  PatchEx* tile = terrain->patch(15);
  auto ray = [&](float x, float z, CollideProperty** property, float* y) {
    orvix::engine::CollideRayParam param{{x, 100, z}, {0, -1, 0}, 200};
    float positions[3 * 32], normals[3 * 32];
    CollideProperty* properties[32];
    const uint32_t hits =
        orvix::engine::CollideRay(&param, tile, positions, normals, properties, 32);
    if (hits > 0) *property = properties[0], *y = positions[1];
    return hits;
  };
  CollideProperty* property = nullptr;
  float y = 0;
  ASSERT_EQ(ray(10.5f, 20.25f, &property, &y), 1u);
  EXPECT_EQ(property, &CollidePropertyTerrain::instance());
  EXPECT_EQ(property->getCollideMask({}), orvix::engine::COLLIDE_BARRIER);
  EXPECT_EQ(property->getOwnerNode(), nullptr);
  EXPECT_NEAR(y, slopeHeight(10.5f), 1e-3);
  terrain->setHiddenPatches({0});
  EXPECT_EQ(ray(10.5f, 20.25f, &property, &y), 0u);
  // Its neighbour stays.
  EXPECT_EQ(ray(40.5f, 20.25f, &property, &y), 1u);
  terrain->setHiddenPatches({});
  EXPECT_EQ(ray(10.5f, 20.25f, &property, &y), 1u);
}

// Loading builds no tile's triangle mesh; a query builds the mesh of each
// tile whose box it reaches, once, and new vertices drop it again.
TEST_F(PatchExTest, ATilesMeshIsBuiltWhenAQueryFirstReachesItsBox) {
  TerrainRef terrain = slopedTerrain();
  ASSERT_TRUE(terrain);
  auto built = [&] {
    std::vector<int> indices;
    for (int i = 0; i < terrain->patchCount(); ++i)
      if (terrain->patch(i)->collisionMeshBuilt()) indices.push_back(i);
    return indices;
  };
  PatchEx* from = terrain->patch(15);
  auto down = [&](float x, float z, float* y) {
    orvix::engine::CollideRayParam param{{x, 100, z}, {0, -1, 0}, 200};
    float positions[3 * 32], normals[3 * 32];
    const uint32_t hits = orvix::engine::CollideRay(&param, from, positions, normals, nullptr, 32);
    if (hits > 0) *y = positions[1];
    return hits;
  };
  EXPECT_EQ(built(), std::vector<int>{});
  float y = 0;
  // Above the terrain's highest point, sideways: no tile's box is reached.
  orvix::engine::CollideRayParam over{{-10, 90, 20}, {1, 0, 0}, 200};
  float positions[3 * 4], normals[3 * 4];
  EXPECT_EQ(orvix::engine::CollideRay(&over, from, positions, normals, nullptr, 4), 0u);
  EXPECT_EQ(built(), std::vector<int>{});

  ASSERT_EQ(down(10.5f, 20.25f, &y), 1u);
  EXPECT_NEAR(y, slopeHeight(10.5f), 1e-3);
  EXPECT_EQ(built(), std::vector<int>{0});
  ASSERT_EQ(down(12.25f, 3.5f, &y), 1u);
  EXPECT_EQ(built(), std::vector<int>{0});
  ASSERT_EQ(down(40.5f, 20.25f, &y), 1u);
  EXPECT_NEAR(y, slopeHeight(40.5f), 1e-3);
  EXPECT_EQ(built(), (std::vector<int>{0, 1}));

  terrain->patch(0)->buildGeometry();
  EXPECT_EQ(built(), std::vector<int>{1});
  ASSERT_EQ(down(10.5f, 20.25f, &y), 1u);
  EXPECT_NEAR(y, slopeHeight(10.5f), 1e-3);
  EXPECT_EQ(built(), (std::vector<int>{0, 1}));
}

// A tile placed turned and moved is found where its vertices went: its
// box follows the placement, and so does the mesh it collides with.
TEST_F(PatchExTest, ATurnedAndMovedTileIsFoundWhereItsVerticesWent) {
  TerrainRef terrain = slopedTerrain();
  ASSERT_TRUE(terrain);
  PatchEx* tile = terrain->patch(0);
  dGeomID geometry = tile->collisionGeometry();
  ASSERT_NE(geometry, nullptr);
  // A quarter turn about y (x goes to -z) and a move of (100, 5, 200).
  dMatrix3 turn;
  dRFromAxisAndAngle(turn, 0, 1, 0, M_PI / 2);
  dGeomSetRotation(geometry, turn);
  dGeomSetPosition(geometry, 100, 5, 200);
  dReal box[6];
  dGeomGetAABB(geometry, box);
  // The tile's vertices run over x and z from 0 to 32, heights with x.
  EXPECT_NEAR(box[0], 100, 1e-3);
  EXPECT_NEAR(box[1], 132, 1e-3);
  EXPECT_NEAR(box[2], 5 + slopeHeight(0), 1e-3);
  EXPECT_NEAR(box[3], 5 + slopeHeight(32), 1e-3);
  EXPECT_NEAR(box[4], 200 - 32, 1e-3);
  EXPECT_NEAR(box[5], 200, 1e-3);
  // The vertex at local (10.5, 20.25) stands at (120.25, 200 - 10.5).
  orvix::engine::CollideRayParam param{{120.25f, 100, 189.5f}, {0, -1, 0}, 200};
  float positions[3 * 4], normals[3 * 4];
  ASSERT_EQ(orvix::engine::CollideRay(&param, terrain->patch(15), positions, normals, nullptr, 4),
            1u);
  EXPECT_NEAR(positions[1], 5 + slopeHeight(10.5f), 1e-3);
  // A contact with the tile names a triangle of its mesh, which stands
  // where the tile last collided: the first corner of the first cell is
  // the vertex at local (0, 0).
  auto* mesh = static_cast<dGeomID>(orvix::engine::collisionTrianglesOf(geometry));
  ASSERT_NE(mesh, nullptr);
  ASSERT_GT(dGeomTriMeshGetTriangleCount(mesh), 0);
  dVector3 a, b, c;
  dGeomTriMeshGetTriangle(mesh, 0, &a, &b, &c);
  EXPECT_NEAR(a[0], 100, 1e-3);
  EXPECT_NEAR(a[1], 5 + slopeHeight(0), 1e-3);
  EXPECT_NEAR(a[2], 200, 1e-3);
  dGeomID sphere = dCreateSphere(nullptr, 1);
  EXPECT_EQ(orvix::engine::collisionTrianglesOf(sphere), nullptr) << "no triangles";
  dGeomDestroy(sphere);
  EXPECT_EQ(orvix::engine::collisionTrianglesOf(mesh), mesh);
}

TEST_F(PatchExTest, TheGroundHeightPointAnswersTheTerrainWithinFiveUnits) {
  TerrainRef terrain = slopedTerrain();
  ASSERT_TRUE(terrain);
  // The query runs from the first tile: the space is the terrain's.
  PatchEx* level = terrain->patch(0);
  const float x = 50.5f, z = 40.75f, ground = slopeHeight(x);
  struct Case {
    float offset;  // the asked y above the ground
    bool found;
  };
  for (const Case& c :
       {Case{0, true}, Case{3, true}, Case{-4.5f, true}, Case{5.5f, false}, Case{-6, false}}) {
    SCOPED_TRACE(c.offset);
    float y = -1;
    EXPECT_EQ(orvix::engine::TerrainHeight(level, Vector3f(x, ground + c.offset, z), y), c.found);
    if (c.found) EXPECT_NEAR(y, ground, 1e-3);
  }
  terrain->setHiddenPatches({5});
  float y = 0;
  EXPECT_FALSE(orvix::engine::TerrainHeight(level, Vector3f(x, ground, z), y));
}

}  // namespace
}  // namespace orvix::test
