// The large-format terrain's description and grid: both forms with their
// records, the refused and repaired numbers with their lines, the inline
// text describe writes (whole, and read back to itself), keys and their
// resolution through borrowed records and joined terrains, the ground's
// box, the tuning values and the landscape node that holds the terrain.
#include <cmath>
#include <limits>

#include "terrain_lg_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::keyColumn;
using orvix::engine::landscape::keyRow;
using orvix::engine::landscape::patchKey;
using orvix::engine::landscape::PatchRecord;
using orvix::engine::landscape::TerrainLg;
using orvix::sample::TerrainLgPatchEntry;
using orvix::sample::TerrainLgText;

// A key holds the low 16 bits of the column above the low 16 bits of the row. The negative rows
// check that a row's sign bits stay out of the column half: (0, -1) packs to 0x0000FFFF, not
// 0xFFFFFFFF, which is the key of (-1, -1). Decoding has to sign-extend both halves, or 0xFFFF
// would come back as 65535 instead of -1.
TEST(TerrainLgKeys, KeysPackTheColumnAboveTheRowAndDecodeAsSigned16BitHalves) {
  struct Case {
    int32_t column, row;
    uint32_t key;
  };
  const Case cases[] = {
      {0, 0, 0u},           {3, 7, 0x00030007u},   {31, 31, 0x001F001Fu}, {-1, 0, 0xFFFF0000u},
      {0, -1, 0x0000FFFFu}, {-2, -3, 0xFFFEFFFDu}, {1023, 5, 0x03FF0005u}};
  for (const Case& c : cases) {
    EXPECT_EQ(patchKey(c.column, c.row), c.key) << c.column << "," << c.row;
    EXPECT_EQ(keyColumn(c.key), c.column);
    EXPECT_EQ(keyRow(c.key), c.row);
    // The sample kit computes keys with a function of its own, which has to agree bit for bit with
    // the engine's, negative halves included.
    EXPECT_EQ(orvix::sample::terrainPatchKey(c.column, c.row), c.key);
  }
}

TEST_F(TerrainLgTest, TheInlineFormGivesOneRecordPerPatchOfTheSquare) {
  struct Case {
    std::string text;
    int32_t perSide;
    std::string directory;
    int32_t version;
    float scale[3];
  };
  // The patch count per side is size / 32 rounded down: 1024 gives 32, and 1000 gives 31, since 31
  // * 32 = 992 leaves 8 over. The last case names no scale and expects 1,1,1.
  const Case cases[] = {
      {"dir=/lv/a/;version=1;size=1024;scale=2.000000,1.000000,2.000000;",
       32,
       "/lv/a/",
       1,
       {2, 1, 2}},
      // The rest of the ground past the last whole patch has none.
      {"dir=/lv/b/;version=2;size=1000;scale=1,8,1;", 31, "/lv/b/", 2, {1, 8, 1}},
      // Blanks around the parts go, keys fold to lower case.
      {" DIR = /lv/c/ ; Version=0 ; SIZE= 64 ;", 2, "/lv/c/", 0, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bool ok = false;
    TerrainLgRef terrain = loaded(c.text, &ok);
    ASSERT_TRUE(terrain);
    EXPECT_TRUE(ok);
    EXPECT_EQ(terrain->directory, c.directory);
    EXPECT_EQ(terrain->formatVersion, c.version);
    EXPECT_EQ(terrain->patchesPerSide, c.perSide);
    EXPECT_EQ(terrain->width, terrain->heightMapSize);
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(terrain->scale[axis], c.scale[axis]);
    // One patch spans 32 cells of scale[0] units, so the factor from position to patch is 1 / (2 *
    // 32) = 1/64 for the first case and 1/32 where the scale is 1.
    EXPECT_FLOAT_EQ(terrain->cellToPatch, 1.0f / (c.scale[0] * 32.0f));
    ASSERT_EQ(terrain->patches.size(), static_cast<size_t>(c.perSide * c.perSide));
    for (int32_t row = 0; row < c.perSide; ++row)
      for (int32_t column = 0; column < c.perSide; ++column) {
        const PatchRecord* record = terrain->getPatchRecord(patchKey(column, row));
        ASSERT_NE(record, nullptr) << column << "," << row;
        EXPECT_EQ(record->owner, terrain.get());
        EXPECT_EQ(record->column, column);
        EXPECT_EQ(record->row, row);
        EXPECT_FALSE(record->borrowed);
      }
    // Columns run from 0 to perSide - 1. One step past either end has to give null, since
    // neighbour lookups at the border ask for such cells; column -1 makes the key 0xFFFF0000,
    // which must not match a real record.
    EXPECT_EQ(terrain->getPatchRecord(patchKey(c.perSide, 0)), nullptr);
    EXPECT_EQ(terrain->getPatchRecord(patchKey(-1, 0)), nullptr);
  }
}

// Unlike the inline form, a file lists its patches, so a ground of 4 x 4 cells may hold far fewer
// records than 16. Five entries go in here and three records come out.
TEST_F(TerrainLgTest, TheFileFormRegistersOnlyPatchElementsThatCarryABox) {
  TerrainLgText text;
  text.size = "128";
  text.scale = "2,40,2";
  text.baseMap = "base.dds";
  // An entry is the key as text, whether it has a box, and the element name. The key text is read
  // as a number: "-1" becomes 0xFFFFFFFF, and an empty text becomes 0.
  text.patches = {{std::to_string(patchKey(1, 2)), true, "patch"},
                  {std::to_string(patchKey(2, 2)), false, "patch"},  // no box: never loads
                  {std::to_string(patchKey(3, 0)), true, "tile"},    // another element
                  {"-1", true, "patch"},                             // (-1, -1)
                  {"", true, "patch"}};                              // key 0
  std::filesystem::create_directories(disk_.path() / "lv");
  put("lv/ground.LandscapeLG", text.text());
  bool ok = false;
  TerrainLgRef terrain = loaded("/tr/lv/ground.LandscapeLG", &ok);
  ASSERT_TRUE(terrain);
  EXPECT_TRUE(ok);
  EXPECT_EQ(terrain->directory, "/tr/lv/");
  EXPECT_EQ(terrain->formatVersion, 1);
  EXPECT_EQ(terrain->heightMapSize, 128);
  EXPECT_EQ(terrain->patchesPerSide, 4);
  EXPECT_EQ(terrain->baseMapFile, "base.dds");
  EXPECT_EQ(terrain->scale[1], 40.0f);
  EXPECT_FLOAT_EQ(terrain->cellToPatch, 1.0f / 64.0f);
  std::vector<uint32_t> keys;
  for (const auto& [key, record] : terrain->patches) {
    keys.push_back(key);
    EXPECT_EQ(record.column, keyColumn(key));
    EXPECT_EQ(record.row, keyRow(key));
    EXPECT_EQ(record.owner, terrain.get());
  }
  // The comparison depends on order, so patches must also iterate by rising unsigned key: 0, then
  // 0x00010002, then 0xFFFFFFFF. The last one lies outside the 4 x 4 grid and is registered all
  // the same, so keys are not checked against patchesPerSide.
  EXPECT_EQ(keys, (std::vector<uint32_t>{0u, patchKey(1, 2), 0xFFFFFFFFu}));
  EXPECT_EQ(terrain->getPatchRecord(0xFFFFFFFFu)->column, -1);
}

// Each description is loaded over a terrain that already has a grid, to show what a failed load
// leaves behind. The accepted sizes run from one patch, 32, up to 32768; 31 and 40000 fall
// outside.
TEST_F(TerrainLgTest, RefusedDescriptionsKeepOrRepairTheirValuesWithTheirLines) {
  // The line, its level and the result per description; an unreadable file
  // keeps the grid and still reports true.
  struct Case {
    // With no file name the text itself is handed to Load, as a path or as an inline description.
    std::string file;  // under /tr; empty: not written
    std::string text;
    bool result;
    const char* line;
    // False means the line is logged below Error level: it must be found in the log but not among
    // the error messages.
    bool error;
    size_t records;
  };
  TerrainLgText noRoot;
  noRoot.root = "ground";
  TerrainLgText noHeight;
  noHeight.heightMap = false;
  TerrainLgText small, large, noSize, largest;
  small.size = "16";
  large.size = "40000";
  // An empty size attribute reads as 0 and is then refused by the same range check as any other
  // size.
  noSize.size = "";
  largest.size = "32768";
  small.withGrid(2, 2), large.withGrid(2, 2), largest.withGrid(2, 2);
  // The record counts tell the outcomes apart: 4 is the starting 2 x 2 grid or a file's own
  // withGrid(2, 2), while the accepted inline size 96 replaces the grid with 3 x 3 = 9. The size
  // 99999999999 does not fit 32 bits and is reported as 2147483647, so it saturates before the
  // range check instead of wrapping to a value that might pass.
  const Case cases[] = {
      {"", "/tr/missing.landscapelg", true,
       "[TerrainLg::Load]cannot read /tr/missing.landscapelg\n", true, 4},
      {"junk.landscapelg", "<terrain><heightmap", true,
       "[TerrainLg::Load]cannot read /tr/junk.landscapelg\n", true, 4},
      {"noroot.landscapelg", noRoot.text(), false, "[TerrainLg::Load]terrain node not found \n",
       false, 4},
      {"noheight.landscapelg", noHeight.text(), false,
       "[TerrainLg::loadFromSource] no height map \n", false, 4},
      {"small.landscapelg", small.text(), false, "size 16 of /tr/small.landscapelg lies outside",
       true, 4},
      {"large.landscapelg", large.text(), false, "size 40000 of /tr/large.landscapelg lies outside",
       true, 4},
      {"nosize.landscapelg", noSize.text(), false, "size 0 of /tr/nosize.landscapelg", true, 4},
      {"largest.landscapelg", largest.text(), true, nullptr, false, 4},
      {"", "dir=/a/;size=31;", false, "size 31 of the inline description lies outside", true, 4},
      {"", "dir=/a/;size=99999999999;", false, "size 2147483647 of the inline", true, 4},
      {"", "dir=/a/;size=96;", true, nullptr, false, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.text);
    // Every case starts from the same 2 x 2 grid.
    TerrainLgRef terrain = loaded("dir=/a/;size=64;");
    ASSERT_TRUE(terrain);
    std::string description = c.text;
    if (!c.file.empty()) {
      put(c.file, c.text);
      description = "/tr/" + c.file;
    }
    // The first load and the earlier cases may have logged lines of their own; without the clear,
    // one of them could satisfy or spoil the checks below.
    log_.clear();
    EXPECT_EQ(terrain->Load(description), c.result);
    if (c.line != nullptr) {
      EXPECT_TRUE(logged(c.line));
      EXPECT_EQ(loggedError(c.line), c.error);
    } else {
      EXPECT_TRUE(log_.errorMessages().empty());
    }
    EXPECT_EQ(terrain->patches.size(), c.records);
  }
  // A size out of range leaves no patches per side.
  TerrainLgRef refused = loaded("dir=/a/;size=40000;");
  EXPECT_EQ(refused->heightMapSize, 0);
  EXPECT_EQ(refused->patchesPerSide, 0);
  EXPECT_TRUE(refused->patches.empty());
  // This file was written by the case loop above, so the check has to stay after it. 32768 / 32 =
  // 1024 patches per side.
  TerrainLgRef largestGrid = loaded("/tr/largest.landscapelg");
  EXPECT_EQ(largestGrid->patchesPerSide, 1024);
}

// The x and z scales must be finite and not zero, because positions are divided by them to find a
// patch; the vertical scale must be finite but may be 0. One bad component rejects all three. 1e39
// is refused because it exceeds the float range and becomes infinity.
TEST_F(TerrainLgTest, AScaleThatCannotTurnPositionsIntoPatchesStaysOneWithAnErrorLine) {
  struct Case {
    const char* scale;
    bool kept;
  };
  const Case cases[] = {{"nan,1,1", false}, {"inf,1,1", false}, {"1,-inf,1", false},
                        {"0,1,1", false},   {"1,1,0", false},   {"1e39,1,1", false},
                        {"4,0,4", true},    {"-2,3,0.5", true}, {"3", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    log_.clear();
    TerrainLgRef terrain = loaded(std::string("dir=/a/;size=64;scale=") + c.scale + ";");
    ASSERT_TRUE(terrain);
    // Checked both ways: a refused scale must log the line, and a usable one must not.
    EXPECT_EQ(loggedError("is not usable; kept 1,1,1."), !c.kept);
    EXPECT_TRUE(std::isfinite(terrain->cellToPatch));
    if (!c.kept) {
      for (float value : terrain->scale) EXPECT_EQ(value, 1.0f);
    } else {
      // Starting from ones matters for the text "3": sscanf then fills the first component alone,
      // and the terrain is expected to leave the other two at 1 as well.
      float expected[3] = {1, 1, 1};
      std::sscanf(c.scale, "%f,%f,%f", &expected[0], &expected[1], &expected[2]);
      for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(terrain->scale[axis], expected[axis]);
    }
  }
  // The file form's "scale" attribute goes the same way.
  TerrainLgText text;
  text.scale = "0,5,0";
  put("flat.landscapelg", text.text());
  log_.clear();
  TerrainLgRef terrain = loaded("/tr/flat.landscapelg");
  EXPECT_TRUE(loggedError("scale \"0,5,0\" of /tr/flat.landscapelg is not usable"));
  EXPECT_EQ(terrain->scale[0], 1.0f);
}

// The texts are compared character by character, so they are written just as describe prints them:
// parts in a fixed order and scales with six decimals. A negative version and a negative scale
// must survive the round trip too.
TEST_F(TerrainLgTest, DescribeWritesTheWholeInlineTextWhichReadsBackToItself) {
  const std::string longDirectory = "/" + std::string(600, 'd') + "/";
  const std::string texts[] = {
      "dir=/lv/a/;version=1;size=1024;scale=2.000000,1.000000,2.000000;",
      "dir=;version=0;size=32;scale=1.000000,1.000000,1.000000;",
      "dir=/x/;version=-3;size=320;scale=0.500000,250.000000,-4.000000;",
      // Longer than the 511 characters a fixed buffer would keep.
      "dir=" + longDirectory + ";version=2;size=64;scale=1.000000,1.000000,1.000000;",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 80));
    TerrainLgRef terrain = loaded(text);
    std::string described;
    terrain->describe(described);
    EXPECT_EQ(described, text);
    EXPECT_EQ(described, orvix::sample::terrainLgInline(terrain->directory, terrain->formatVersion,
                                                        terrain->heightMapSize, terrain->scale[0],
                                                        terrain->scale[1], terrain->scale[2]));
    TerrainLgRef again = loaded(described);
    EXPECT_EQ(again->patches.size(), terrain->patches.size());
    EXPECT_EQ(again->directory, terrain->directory);
  }
  // The file form describes itself by its folder.
  TerrainLgText file;
  file.size = "1024";
  file.scale = "2,1,2";
  std::filesystem::create_directories(disk_.path() / "lv" / "a");
  put("lv/a/ground.landscapelg", file.text());
  std::string described;
  // The temporary reference keeps the terrain alive until the end of this statement, which is long
  // enough because describe copies its text into the string.
  loaded("/tr/lv/a/ground.landscapelg")->describe(described);
  EXPECT_EQ(described, "dir=/tr/lv/a/;version=1;size=1024;scale=2.000000,1.000000,2.000000;");
}

// The join is built by hand here, without nodes or linkToNeighbourTerrain, so lookup is tested
// apart from the rules that decide which terrains join.
TEST_F(TerrainLgTest, RecordsResolveThroughBorrowedRecordsAndJoinedTerrains) {
  // Two 2 x 2 terrains; the second pages through the first, its (0, 0)
  // being the first's (2, 0).
  TerrainLgRef master = loaded("dir=/m/;size=64;");
  TerrainLgRef joined = loaded("dir=/j/;size=64;");
  joined->linkedTerrain = master;
  // A joined column plus this offset is the master's column: the joined (-1, 0) is the master's
  // (1, 0), and the joined (2, 0) is the master's (4, 0), which has no record.
  joined->linkOffsetColumn = 2;
  joined->linkOffsetRow = 0;
  for (const auto& [key, record] : joined->patches) {
    // The subscript creates the entry. The keys are the master's columns 2 and 3, outside its own
    // 2 x 2 grid, so none of its own records is overwritten.
    PatchRecord& borrowed = master->patches[patchKey(record.column + 2, record.row)];
    borrowed.borrowed = true;
    borrowed.owner = joined.get();
    // A borrowed record sits under the master's key but stores the owner's own cell: the entry at
    // (3, 1) holds column 1, row 1.
    borrowed.column = record.column;
    borrowed.row = record.row;
  }
  struct Case {
    TerrainLg* from;
    int32_t column, row;
    TerrainLg* owner;  // null: no record
    int32_t ownColumn, ownRow;
  };
  const Case cases[] = {
      {master.get(), 0, 0, master.get(), 0, 0},  {master.get(), 1, 1, master.get(), 1, 1},
      {master.get(), 2, 0, joined.get(), 0, 0},  {master.get(), 3, 1, joined.get(), 1, 1},
      {master.get(), 4, 0, nullptr, 0, 0},       {joined.get(), 1, 0, joined.get(), 1, 0},
      {joined.get(), -1, 0, master.get(), 1, 0}, {joined.get(), -2, 1, master.get(), 0, 1},
      {joined.get(), 2, 0, nullptr, 0, 0},       {joined.get(), 0, -1, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    const PatchRecord* record = c.from->findPatchRecord(c.column, c.row);
    if (c.owner == nullptr) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->owner, c.owner);
    // A lookup from either side must end at the owner's own record, not at the borrowed entry that
    // led to it.
    EXPECT_FALSE(record->borrowed);
    EXPECT_EQ(record->column, c.ownColumn);
    EXPECT_EQ(record->row, c.ownRow);
  }
  // A borrowed record whose own record is gone resolves to nothing.
  joined->patches.erase(patchKey(1, 1));
  EXPECT_EQ(master->getPatchRecord(patchKey(3, 1)), nullptr);
  joined->linkedTerrain = nullptr;
}

TEST_F(TerrainLgTest, TheBoxCoversTheGroundAndTheTuningFollowsTheNodesRules) {
  TerrainLgRef terrain = loaded("dir=/a/;size=256;scale=2,30,4;");
  terrain->updateBounds();
  const orvix::engine::Box& box = terrain->box();
  EXPECT_FLOAT_EQ(box.minimum(0), 0.0f);
  // Each extent is size times scale: 256 * 2 = 512 along x and 256 * 4 = 1024 along z. The height
  // is the vertical scale itself, 30.
  EXPECT_FLOAT_EQ(box.maximum(0), 512.0f);
  EXPECT_FLOAT_EQ(box.maximum(1), 30.0f);
  EXPECT_FLOAT_EQ(box.maximum(2), 1024.0f);

  struct Lod {
    int32_t set, stored;
  };
  // The stored level is not a plain clamp: 7 is stored as 4, while 5 stays 5. Negative levels are
  // stored unchanged and mean that no level is forced.
  for (const Lod& c : {Lod{7, 4}, Lod{5, 5}, Lod{2, 2}, Lod{-3, -3}}) {
    terrain->setForcedLod(c.set);
    EXPECT_EQ(terrain->forcedLod, c.stored) << c.set;
    EXPECT_EQ(terrain->isForcedLodOn(), c.stored >= 0);
  }
  struct Pixel {
    float set;
    int32_t stored;
  };
  // Values round to the nearest integer, so 5.4 gives 5 and 5.5 gives 6. NaN, infinity and 3e9,
  // which is beyond the 32-bit range, must give 0, because converting them to an integer directly
  // is undefined in C++.
  for (const Pixel& c : {Pixel{5.4f, 5}, Pixel{5.5f, 6}, Pixel{0.0f, 0},
                         Pixel{std::numeric_limits<float>::quiet_NaN(), 0},
                         Pixel{std::numeric_limits<float>::infinity(), 0}, Pixel{3e9f, 0}}) {
    terrain->setMinPixelError(c.set);
    EXPECT_EQ(terrain->minPixelError, c.stored) << c.set;
  }
}

TEST_F(TerrainLgTest, TheLandscapeNodeHoldsTheTerrainAndSavesItsInlineDescription) {
  TerrainLgText text;
  text.size = "1024";
  text.scale = "2,1,2";
  // The file lists 9 patches although its size of 1024 has room for 32 x 32; the reload at the end
  // depends on this difference.
  text.withGrid(3, 3);
  std::filesystem::create_directories(disk_.path() / "lv" / "a");
  put("lv/a/ground.landscapelg", text.text());
  LandscapeRef node = makeNode("ground");
  ASSERT_TRUE(node);
  ASSERT_TRUE(readNode(*node, "/tr/lv/a/ground.landscapelg", "3,17"));
  TerrainLg* terrain = node->getLargeFormatTerrain();
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(node->getLargeTerrain(), terrain);
  EXPECT_EQ(terrain->getLandscapeNode(), node.get());
  EXPECT_EQ(terrain->hiddenPatches, (std::vector<int32_t>{3, 17}));
  EXPECT_EQ(terrain->patches.size(), 9u);
  EXPECT_FALSE(node->isDrawable());
  // The node's tuning attributes reach the terrain.
  node->setAttribLod(7);
  EXPECT_EQ(node->attribLod(), 4);
  node->setAttribForceLod(0);
  EXPECT_EQ(node->attribForceLod(), 0);
  // Switching forcing off shows in the terrain as level -1, the negative value that isForcedLodOn
  // reports as off, although a level was set just before.
  EXPECT_EQ(terrain->forcedLod, -1);
  node->setAttribMinPixelError(5.5f);
  EXPECT_EQ(terrain->minPixelError, 6);
  // The terrain stores a whole number, so the node reads back the rounded 6, not the 5.5 it was
  // given.
  EXPECT_FLOAT_EQ(node->attribMinPixelError(), 6.0f);
  node->setAttribUseBasemap(0);
  EXPECT_FALSE(terrain->useBasemap);
  node->setAttribBasemapDistance(250.0f);
  EXPECT_FLOAT_EQ(terrain->basemapDistance, 250.0f);
  node->setAttribInvisiblePatch("5");
  // A new list replaces the old one: 3 and 17 from the first reading are gone.
  EXPECT_EQ(terrain->hiddenPatches, std::vector<int32_t>{5});

  // Saving writes the inline form, which the next reading takes.
  TiXmlElement saved("node");
  node->saveAttribute(&saved);
  // The pointer refers to text owned by the saved element, which therefore has to outlive the
  // second readNode below.
  const char* file = saved.Attribute("file");
  ASSERT_NE(file, nullptr);
  EXPECT_STREQ(file, "dir=/tr/lv/a/;version=1;size=1024;scale=2.000000,1.000000,2.000000;");
  LandscapeRef again = makeNode();
  ASSERT_TRUE(readNode(*again, file));
  ASSERT_NE(again->getLargeFormatTerrain(), nullptr);
  // The inline form carries no patch list, so reading it back gives a record for each cell of the
  // square: 1024 / 32 = 32 per side, 32 * 32 = 1024 records instead of the file's 9.
  EXPECT_EQ(again->getLargeFormatTerrain()->patches.size(), 1024u);
  EXPECT_EQ(again->getLargeFormatTerrain()->directory, "/tr/lv/a/");
  // The terrain forgets a node that is gone.
  TerrainLgRef held(terrain);
  node = nullptr;
  EXPECT_EQ(held->getLandscapeNode(), nullptr);
}

}  // namespace
}  // namespace orvix::test
