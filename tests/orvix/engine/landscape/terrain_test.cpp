// The tiled terrain resource: which descriptions load and with which Info
// line the others fail (bad scales included), the detail records' defaults
// and lower-cased names, the tile grid and its neighbour links with the two
// mismatch lines, the shared height field, the light-map and base-map
// steps, and hiding tiles with their collision.
#include "terrain_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::baseMapFileFor;
using orvix::engine::landscape::PatchEx;
using orvix::engine::landscape::Terrain;

// Each case takes a fresh, complete description and breaks at most one part of it, so a failure
// can only come from that part.
TEST_F(TerrainTest, DescriptionsWithoutTheirRequiredPartsFailWithTheirLine) {
  putFlat("terrain/height.png", 129);
  struct Case {
    const char* label;
    std::function<void(LandscapeText&)> change;
    const char* line;  // null: loads
  };
  // A missing allpatch section still loads and gives a terrain without tiles, while a section that
  // is there but lacks its count fails. The scale must be three finite numbers; x and z are also
  // refused when zero.
  const Case cases[] = {
      {"complete", [](LandscapeText&) {}, nullptr},
      {"no root", [](LandscapeText& t) { t.root = false; },
       "[Terrain::Load]terrain node not found \n"},
      {"no height map", [](LandscapeText& t) { t.heightMap = false; },
       "[Terrain::Load]no height map \n"},
      {"no light map", [](LandscapeText& t) { t.lightMap = false; },
       "[Terrain::Load]no light map \n"},
      {"allpatch without count", [](LandscapeText& t) { t.count = false; },
       "[Terrain::Load]patch count not found\n"},
      {"no allpatch", [](LandscapeText& t) { t.allPatch = false; }, nullptr},
      {"scale not a number", [](LandscapeText& t) { t.scale = "nan,1,1"; },
       "[Terrain::Load]bad scale \n"},
      {"infinite height", [](LandscapeText& t) { t.scale = "1,inf,1"; },
       "[Terrain::Load]bad scale \n"},
      {"zero x", [](LandscapeText& t) { t.scale = "0,1,1"; }, "[Terrain::Load]bad scale \n"},
      {"zero z", [](LandscapeText& t) { t.scale = "1,1,0"; }, "[Terrain::Load]bad scale \n"},
      {"two numbers", [](LandscapeText& t) { t.scale = "1,1"; }, "[Terrain::Load]bad scale \n"},
      {"no scale", [](LandscapeText& t) { t.scale.clear(); }, "[Terrain::Load]bad scale \n"},
  };
  // A new resource name per case keeps a case from being handed the terrain an earlier one loaded.
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LandscapeText text = description(16);
    c.change(text);
    // Without this, a line logged by an earlier case, such as the repeated bad scale one, could
    // satisfy the check below.
    log_.clear();
    TerrainRef terrain = loadTerrain("t" + std::to_string(++serial) + ".landscape", text.text());
    // A description that fails still yields a terrain object; the failure shows in its state and
    // in checkLoaded, not in a null reference.
    ASSERT_TRUE(terrain);
    const bool loaded = terrain->getState() != orvix::kernel::RES_STATE_FAILED;
    EXPECT_EQ(loaded, c.line == nullptr);
    if (c.line != nullptr) {
      EXPECT_TRUE(logged(c.line));
      EXPECT_FALSE(terrain->checkLoaded());
    } else {
      EXPECT_TRUE(terrain->checkLoaded());
      const int32_t tiles = text.allPatch ? 16 : 0;
      EXPECT_EQ(terrain->patchCount(), tiles);
    }
  }
}

// Every one of the 16 tiles gets the same two layers: one with an empty alpha name and -1 for both
// numbers, one with everything given in mixed case.
TEST_F(TerrainTest, DetailsKeepTheirOrderDefaultsAndLowerCasedNames) {
  putFlat("terrain/height.png", 129);
  LandscapeText text = description(0);
  text.tiles.assign(16, {{"Grass.DDS", "", -1, -1}, {"ROCK.dds", "Alpha/Rock.PNG", 4, 3}});
  TerrainRef terrain = loadTerrain("details.landscape", text.text());
  ASSERT_TRUE(terrain);
  ASSERT_EQ(terrain->tileDetails.size(), 16u);
  // All tiles are alike, so any index would do; one from the middle also shows that the layers are
  // not kept for the first tile alone.
  const auto& layers = terrain->tileDetails[5];
  ASSERT_EQ(layers.size(), 2u);
  EXPECT_EQ(layers[0].texture, "grass.dds");
  EXPECT_EQ(layers[0].alphaFile, "");
  // The -1 values come back as tile 10 and collide 0, while the second layer's 4 and 3 must pass
  // through unchanged.
  EXPECT_EQ(layers[0].tile, 10);
  EXPECT_EQ(layers[0].collide, 0);
  EXPECT_EQ(layers[1].texture, "rock.dds");
  EXPECT_EQ(layers[1].alphaFile, "alpha/rock.png");
  EXPECT_EQ(layers[1].tile, 4);
  EXPECT_EQ(layers[1].collide, 3);
  EXPECT_EQ(terrain->scale[1], 32.0f);
}

// An image of 129 samples a side spans 128 cells, so 16 entries make 4 tiles a side of 32 cells
// each. Twelve entries form no square, and 16 entries over 256 cells would need tiles of 64.
TEST_F(TerrainTest, TheGridIsSquareOfTileSizeTilesLinkedToTheirNeighbours) {
  putFlat("terrain/height.png", 129);
  putFlat("terrain/wide.png", 257);
  struct Case {
    const char* label;
    size_t entries;
    const char* heightFile;
    int32_t perSide;  // 0: the grid is refused
    const char* line;
  };
  const Case cases[] = {
      {"16 over 128 cells", 16, "/tr/terrain/height.png", 4, nullptr},
      {"12 entries", 12, "/tr/terrain/height.png", 0,
       "[Terrain::_InitPatchDetails] Terrain's width != Terrian's height\n"},
      {"16 over 256 cells", 16, "/tr/terrain/wide.png", 0,
       "[Terrain::_InitPatchDetails] Tile's pixel size != Tile Size\n"},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LandscapeText text = description(c.entries);
    text.heightFile = c.heightFile;
    log_.clear();
    TerrainRef terrain = loadTerrain("g" + std::to_string(++serial) + ".landscape", text.text());
    ASSERT_TRUE(terrain);
    // Ready either way once its textures are done.
    EXPECT_TRUE(terrain->checkLoaded());
    // A refused grid still keeps one tile per entry; only the side length and the links are left
    // out, which is why the branch below can use patch(0).
    EXPECT_EQ(terrain->patchCount(), static_cast<int32_t>(c.entries));
    if (c.line != nullptr) {
      EXPECT_TRUE(logged(c.line));
      EXPECT_EQ(terrain->patch(0)->neighbourNextCol, nullptr);
      continue;
    }
    EXPECT_EQ(terrain->patchesPerSide, c.perSide);
    const int32_t n = c.perSide;
    for (int32_t r = 0; r < n; ++r) {
      for (int32_t col = 0; col < n; ++col) {
        // Tiles are stored row by row: with n = 4, row 1 and column 2 is patch 6, whose origin is
        // (64, 32).
        PatchEx* tile = terrain->patch(r * n + col);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->originX, col * 32);
        EXPECT_EQ(tile->originY, r * 32);
        // Tiles on the border have null on their outer side; links never wrap round to the next
        // row.
        EXPECT_EQ(tile->neighbourNextCol, col + 1 < n ? terrain->patch(r * n + col + 1) : nullptr);
        EXPECT_EQ(tile->neighbourPrevCol, col > 0 ? terrain->patch(r * n + col - 1) : nullptr);
        EXPECT_EQ(tile->neighbourNextRow, r + 1 < n ? terrain->patch((r + 1) * n + col) : nullptr);
        EXPECT_EQ(tile->neighbourPrevRow, r > 0 ? terrain->patch((r - 1) * n + col) : nullptr);
        // Links must agree in both directions, so following one and coming back ends at the same
        // tile.
        if (tile->neighbourNextCol != nullptr)
          EXPECT_EQ(tile->neighbourNextCol->neighbourPrevCol, tile);
        if (tile->neighbourNextRow != nullptr)
          EXPECT_EQ(tile->neighbourNextRow->neighbourPrevRow, tile);
      }
    }
  }
}

TEST_F(TerrainTest, AReloadedHeightFieldRefreshesTheSameTiles) {
  putFlat("terrain/height.png", 129);
  TerrainRef terrain = loadTerrain("reload.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  // The pointer is kept to show that the reload rewrites the vertices in place, since others may
  // hold on to a tile.
  PatchEx* first = terrain->patch(0);
  EXPECT_EQ(first->_positions[0].y, 0.0f);
  putHeights("terrain/height.png", 129, [](uint32_t, uint32_t) { return uint8_t(255); });
  orvix::kernel::ResLoader::instance().load(terrain->getHeightField(), true);
  ASSERT_TRUE(terrain->checkLoaded());
  EXPECT_EQ(terrain->patch(0), first);
  // The highest sample, 255, maps to the full height scale: 255 / 255 * 32 = 32.
  EXPECT_FLOAT_EQ(first->_positions[0].y, 32.0f);
}

TEST_F(TerrainTest, TwoTerrainsNamingOneHeightMapShareItsField) {
  putFlat("terrain/height.png", 129);
  TerrainRef a = loadTerrain("a.landscape", description(16).text());
  TerrainRef b = loadTerrain("b.landscape", description(16).text());
  ASSERT_TRUE(a && b);
  // Checked first, because two missing fields would also compare equal.
  ASSERT_NE(a->getHeightField(), nullptr);
  EXPECT_EQ(a->getHeightField(), b->getHeightField());
  EXPECT_EQ(a->width, 128);
}

TEST_F(TerrainTest, TheLightMapAndTheBaseMapWithItsLargerFile) {
  putFlat("terrain/height.png", 129);
  // Only the 512 file for base.dds is written, so other.dds finds no larger file and ends up
  // without a base texture.
  put("terrain/base512.dds", "dds");
  struct Case {
    const char* baseFile;
    bool texturesReady;
    bool baseTexture;
  };
  const Case cases[] = {
      {"/tr/terrain/base.dds", true, true},
      {"/tr/terrain/other.dds", true, false},
      {"", true, false},
      {"/tr/terrain/base.dds", false, true},
  };
  int serial = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("base ") + c.baseFile + (c.texturesReady ? "" : " (not ready)"));
    device_->calls.clear();
    device_->texturesReady = c.texturesReady;
    LandscapeText text = description(16);
    text.baseFile = c.baseFile;
    TerrainRef terrain = loadTerrain("m" + std::to_string(++serial) + ".landscape", text.text());
    ASSERT_TRUE(terrain);
    EXPECT_EQ(terrain->checkLoaded(), c.texturesReady);
    EXPECT_TRUE(device_->called("LoadTextureFile /tr/terrain/light.dds 128"));
    EXPECT_EQ(device_->called("LoadTextureFile /tr/terrain/base512.dds 146"), c.baseTexture);
    EXPECT_EQ(static_cast<bool>(terrain->baseMapTexture), c.baseTexture);
    // The step counts as done even when no base map was found, so a missing file does not hold the
    // terrain back.
    EXPECT_TRUE(terrain->baseMapDone);
    if (!c.texturesReady) {
      // The first texture requested is enough to finish loading, though this case requests two.
      device_->loaded.front()->ready = true;
      EXPECT_TRUE(terrain->checkLoaded());
    }
    // The light map is asked for once.
    EXPECT_EQ(device_->callsStartingWith("LoadTextureFile /tr/terrain/light.dds").size(), 1u);
    // Emptied so that front() in the next case is that case's own texture.
    device_->loaded.clear();
  }
  EXPECT_EQ(baseMapFileFor("terrain/base.dds"), "terrain/base512.dds");
  // The dot in the folder name is not taken for an extension, so 512 goes at the very end.
  EXPECT_EQ(baseMapFileFor("a.b/base"), "a.b/base512");
}

TEST_F(TerrainTest, HiddenTilesLeaveTheSpaceAndComeBackWhenShown) {
  putFlat("terrain/height.png", 129);
  TerrainRef terrain = loadTerrain("hidden.landscape", description(16).text());
  ASSERT_TRUE(terrain && terrain->checkLoaded());
  const dSpaceID space = static_cast<dSpaceID>(space_.space);
  auto inSpace = [&](int32_t index) {
    return dGeomGetSpace(terrain->patch(index)->collisionGeometry()) == space;
  };
  // Loading alone puts every tile's geometry into the collision space.
  for (int32_t i = 0; i < 16; ++i) EXPECT_TRUE(inSpace(i)) << i;
  EXPECT_EQ(dSpaceGetNumGeoms(space), 16);
  // With 16 tiles, index 99 matches none and is ignored, leaving 16 - 2 = 14 geometries.
  terrain->setHiddenPatches({3, 7, 99});
  EXPECT_FALSE(inSpace(3));
  EXPECT_FALSE(inSpace(7));
  EXPECT_TRUE(terrain->patch(3)->hidden);
  EXPECT_EQ(dSpaceGetNumGeoms(space), 14);
  // The same list again changes nothing.
  terrain->setHiddenPatches({3, 7, 99});
  EXPECT_EQ(dSpaceGetNumGeoms(space), 14);
  // The list replaces the previous one rather than adding to it: tile 3 is no longer named and
  // returns, tile 7 stays out, which makes 15.
  terrain->setHiddenPatches({7});
  EXPECT_TRUE(inSpace(3));
  EXPECT_FALSE(terrain->patch(3)->hidden);
  EXPECT_FALSE(inSpace(7));
  EXPECT_EQ(dSpaceGetNumGeoms(space), 15);
}

}  // namespace
}  // namespace orvix::test
