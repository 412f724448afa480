// The large-format patch's files and collision: both file forms with 0 to 5
// details, the details' inherited values and alpha numbers, the surface
// table from the alpha bytes, the refused files with their lines, the
// shared packed alpha images, the attached objects landing in the patch
// after upload, the collision mesh placed by the node's matrix and left
// while hidden, and saving that keeps the surface values.
#include <ode/ode.h>

#include <cmath>
#include <fstream>

#include "orvix/engine/collide_ray.h"
#include "orvix/engine/landscape/terrain_height.h"
#include "orvix/engine/ntransform.h"
#include "terrain_lg_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::landscape::CollidePropertyPatchLg;
using orvix::engine::landscape::PatchLg;
using orvix::sample::PatchLgData;
using orvix::sample::PatchLgDetail;
using PatchRef = orvix::utils::AutoRef<PatchLg>;

// The landscape node with its collision space is made anew for each test. Patches are written
// below "pk" on the test disk and read back through "/tr/pk/". The two vectors hold references, so
// what loadPatch and terrainOf hand out stays alive until TearDown.
class PatchLgTest : public TerrainLgTest {
 protected:
  void SetUp() override {
    TerrainLgTest::SetUp();
    const auto entry =
        orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Ntransform"));
    // Objects attached in a patch file are made by class name, here "Ntransform", so the class has
    // to be known to the kernel before a patch with such children loads.
    q5Kernel_RegisterObjectType("Ntransform", entry.create, entry.destroy, entry.typeId);
    std::filesystem::create_directories(disk_.path() / "pk");
    node_ = makeNode("ground");
    ASSERT_TRUE(node_);
    // The patches' meshes join this space and the rays search it; without it the collision tests
    // would have nothing to hit.
    node_->createODESpace();
  }
  void TearDown() override {
    // The order runs against the dependence: patches sit in the node's space, terrains were given
    // the node, and the base's state goes last.
    patches_.clear();
    terrains_lg_.clear();
    node_ = nullptr;
    TerrainLgTest::TearDown();
  }
  // A terrain of the form over "/tr/pk/" held by the fixture's node.
  orvix::engine::landscape::TerrainLg* terrainOf(int32_t version) {
    TerrainLgRef terrain =
        loaded("dir=/tr/pk/;version=" + std::to_string(version) + ";size=256;scale=1,1,1;");
    terrain->setLandscapeNode(node_.get());
    // This reference is what keeps the returned raw pointer valid. A new terrain is made on every
    // call, but all of them share the one node.
    terrains_lg_.push_back(terrain);
    return terrain.get();
  }
  // The version must be the one later given to loadPatch, as the terrain's version decides which
  // form is read. Version 1 gives a single file such as pk/t0.0.p, any other value a folder such
  // as pk/patch.0.0.
  void write(int32_t version, const PatchLgData& patch) {
    if (version == 1)
      orvix::sample::writePackedPatch(disk_.path() / "pk", patch);
    else
      orvix::sample::writeFolderPatch(disk_.path() / "pk", patch);
  }
  // The patch at (column, row), loaded at once.
  PatchRef loadPatch(int32_t version, int32_t column, int32_t row) {
    auto object = q5Kernel_CreateObject("landscape::PatchLg");
    PatchRef patch(dynamic_cast<PatchLg*>(object.get()));
    // An EXPECT with an early return, because gtest's ASSERT macros leave with a plain return and
    // do not compile in a function that returns a value.
    EXPECT_TRUE(patch);
    if (!patch) return patch;
    // setup has to run before the load: the patch takes its directory and form from the terrain
    // here.
    patch->setup(column, row, terrainOf(version), false);
    patch->setPriority(12288);
    orvix::kernel::ResLoader::instance().load(patch.get(), true);
    patches_.push_back(patch);
    return patch;
  }
  // A refused file leaves the patch in some other state, so tests ask this before they look at
  // loaded data.
  static bool ready(PatchLg& patch) {
    return patch.getState() == orvix::kernel::RES_STATE_ON_DEVICE;
  }

  LandscapeRef node_;
  std::vector<TerrainLgRef> terrains_lg_;
  std::vector<PatchRef> patches_;
};

TEST_F(PatchLgTest, BothFormsReadTheVerticesDetailsAndSurfaceOfZeroToFiveDetails) {
  for (int32_t version : {1, 0}) {
    // The counts reach both borders: no detail at all, and a fifth one that the surface table has
    // no place for. The count doubles as the column, so the runs of one form do not overwrite each
    // other's files.
    for (size_t count = 0; count <= 5; ++count) {
      SCOPED_TRACE("version " + std::to_string(version) + ", " + std::to_string(count));
      const int32_t column = static_cast<int32_t>(count), row = 3;
      PatchLgData data = PatchLgData::bumpy(column, row, count);
      write(version, data);
      // Cleared so that the message looked for below can only come from this load.
      log_.clear();
      PatchRef patch = loadPatch(version, column, row);
      ASSERT_TRUE(ready(*patch));
      // 1089 is 33 x 33 vertices, the corners of 32 x 32 cells.
      ASSERT_EQ(patch->_positions.size(), 1089u);
      ASSERT_EQ(patch->_normals.size(), 1089u);
      const auto block = orvix::sample::patchVertexBlock(data);
      // 1089 positions of three 4-byte floats make 13068 bytes. The normals take as many again,
      // which puts the six floats of the box at byte 26136.
      EXPECT_EQ(std::memcmp(patch->_positions.data(), block.data(), 13068), 0);
      float box[6];
      std::memcpy(box, block.data() + 26136, sizeof box);
      for (int i = 0; i < 6; ++i) EXPECT_EQ(patch->patchBox[i], box[i]);
      // Neighbouring patches start 32 cells apart, so column 5 starts at cell 160.
      EXPECT_EQ(patch->originCellX, column * 32);
      EXPECT_EQ(patch->originCellZ, row * 32);
      EXPECT_EQ(patch->details.size(), count);
      EXPECT_EQ(patch->splatting.layers.size(), count);
      // A patch without details is accepted in both forms, but the packed form alone logs a line
      // about it.
      EXPECT_EQ(logged("[PatchLg::loadFromSource]no patch detail info in file"),
                version == 1 && count == 0);
      // No details means no surface table. Leaving here also keeps the remainder by count below
      // from dividing by zero.
      if (count == 0) {
        EXPECT_EQ(patch->collideProperty, nullptr);
        continue;
      }
      ASSERT_NE(patch->collideProperty, nullptr);
      // Detail i covers the rows r with r % count == i; details past the
      // third have no part in the table.
      for (size_t k = 0; k < 1024; ++k) {
        // k counts cells row by row, 32 to a row. With three details, k = 100 lies in row 3, and 3
        // % 3 gives band 0.
        const size_t band = (k / 32) % count;
        // With five details, row 4 belongs to detail 4, which the table cannot choose, so the
        // value of detail 0 shows through there.
        const size_t chosen = band <= 3 ? band : 0;
        // The sample gives detail i the collide value 0x20 * (i + 1), so band 3 reads 0x80, the
        // highest value that can come up here.
        ASSERT_EQ(patch->collideProperty->surface[k], (0x20 * (chosen + 1)) & 0xFF) << k;
      }
    }
  }
}

// A missing tile or collide value is taken from the detail before it, even from one that is itself
// skipped for lack of a texture. Alpha numbers count textured details only, so they have no gap
// where one was skipped.
TEST_F(PatchLgTest, DetailsInheritTileAndCollideAndUntexturedOnesTakeNoAlphaNumber) {
  PatchLgData data;
  data.column = 1, data.row = 1;
  data.details = {{std::string("a.dds"), 6, 32},
                  {std::string("b.dds"), std::nullopt, 64},
                  {std::nullopt, 9, 96},  // skipped, its values carried on
                  {std::string("c.dds"), std::nullopt, std::nullopt}};
  write(0, data);
  PatchRef patch = loadPatch(0, 1, 1);
  ASSERT_TRUE(ready(*patch));
  struct Expected {
    const char* texture;
    int32_t tile, collide;
    const char* alpha;
  };
  // b keeps a's tile 6. c gets 9 and 96 from the skipped third entry, and its alpha file is number
  // 2 although it stands fourth. The first detail is the ground layer and has no alpha file.
  const Expected expected[] = {{"a.dds", 6, 32, ""},
                               {"b.dds", 6, 64, "/tr/pk/patch.1.1/alpha1.png"},
                               {"c.dds", 9, 96, "/tr/pk/patch.1.1/alpha2.png"}};
  ASSERT_EQ(patch->details.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(patch->details[i].texture, expected[i].texture) << i;
    EXPECT_EQ(patch->details[i].tile, expected[i].tile) << i;
    EXPECT_EQ(patch->details[i].collide, expected[i].collide) << i;
    EXPECT_EQ(patch->details[i].alphaFile, expected[i].alpha) << i;
  }
}

TEST_F(PatchLgTest, TheHighestDetailWhoseAlphaPassesHalfChoosesTheSurface) {
  // Four details: alpha bytes of details 1 to 3 per case.
  struct Case {
    uint8_t alpha[3];
    uint8_t surface;
  };
  // Details are tried from the highest down, and 128 passes while 127 does not. In {255, 200, 0}
  // detail 3 fails and detail 2 passes with 200, giving 3 * 16; detail 1's 255 no longer matters.
  // With {127, 127, 127} none passes and detail 0 remains with 16.
  const Case cases[] = {{{0, 200, 255}, 4 * 16}, {{255, 200, 0}, 3 * 16}, {{255, 127, 127}, 2 * 16},
                        {{127, 127, 127}, 16},   {{128, 0, 0}, 2 * 16},   {{0, 0, 128}, 4 * 16}};
  // Packed alpha images are shared by a name made from column and row, and the fixture still holds
  // the earlier patches. A new column per case keeps their images and files apart.
  int32_t column = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(column);
    PatchLgData data;
    data.column = column, data.row = 0;
    for (int i = 1; i <= 4; ++i) data.details.push_back({std::string("d.dds"), 1, i * 16});
    // Three masks for four details: detail 0 has none, so alpha[0] belongs to detail 1.
    for (uint8_t value : c.alpha) data.alpha.push_back(orvix::sample::alphaMask(value));
    write(1, data);
    PatchRef patch = loadPatch(1, column, 0);
    ASSERT_TRUE(ready(*patch));
    ASSERT_NE(patch->collideProperty, nullptr);
    // The masks are uniform, so the first and the last cell must agree.
    EXPECT_EQ(patch->collideProperty->surface[0], c.surface);
    EXPECT_EQ(patch->collideProperty->surface[1023], c.surface);
    ++column;
  }
}

// The property is filled by hand here, without a patch, to try its arithmetic alone. A cell is
// found as (position - origin) * inverse cell size, and bit 0, the barrier bit, is set in the
// answer even where no cell is found.
TEST_F(PatchLgTest, TheSurfaceMaskIsTheCellsValueWithItsBarrierBit) {
  CollidePropertyPatchLg property;
  property.originX = 64, property.originZ = 32;
  // Cells are 2 wide in x and 1 in z, so the table covers x from 64 to 128 and z from 32 to 64,
  // with the far edges outside.
  property.invCellX = 0.5f, property.invCellZ = 1.0f;
  property.surface.assign(1024, 0);
  property.surface[0] = 4;
  property.surface[5 * 32 + 3] = 0x60;
  struct Case {
    float x, z;
    uint32_t mask;
  };
  // (70.9, 37.2) gives 6.9 * 0.5 = 3.45 and 5.2, so column 3 of row 5, and 0x60 with the bit is
  // 0x61. At z = 31.99 the offset is -0.01: cutting it to 0 would read cell 0 and give 5 instead
  // of 1. Not a number must also count as outside.
  const Case cases[] = {{64.5f, 32.5f, 5},      {70.9f, 37.2f, 0x61}, {63.9f, 33, 1},
                        {64 + 64.0f, 33, 1},    {65, 31.99f, 1},      {65, 64.0f, 1},
                        {std::nanf(""), 33, 1}, {65, 32 + 31.5f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(property.getCollideMask({c.x, 0, c.z}), c.mask) << c.x << "," << c.z;
  EXPECT_EQ(property.getOwnerNode(), nullptr);
  // An empty table must not be indexed; a point that would lie in cell 0 gets the barrier bit
  // alone.
  property.surface.clear();
  EXPECT_EQ(property.getCollideMask({65, 0, 33}), 1u);
}

TEST_F(PatchLgTest, ARayHitIsClassifiedByTheKindOfTheCellItHit) {
  // Three details in bands of rows: row r has detail r % 3's kind, so cell
  // 0 is grass (0x20) while the rows below it are stone and earth.
  PatchLgData data = PatchLgData::bumpy(1, 1, 3);
  // Flat ground at height 5 makes the vertical rays strike exactly below their start, in the cell
  // they were aimed at.
  data.height = [](float, float) { return 5.0f; };
  write(1, data);
  PatchRef patch = loadPatch(1, 1, 1);
  ASSERT_TRUE(ready(*patch));
  // Loading alone does not suffice for the rays; this call brings the mesh into the node's
  // collision space.
  patch->updateODEGeom();
  ASSERT_NE(patch->collisionGeometry(), nullptr);
  struct Case {
    int cellX, cellZ;
    uint32_t mask;
  };
  // Rows decide: 31 % 3 is 1, so cell (31, 31) has detail 1's 0x40 and reads 0x41, while 29 % 3 is
  // 2 and reads 0x61. The columns vary to show that they play no part.
  const Case cases[] = {{3, 1, 0x41}, {7, 2, 0x61}, {0, 0, 0x21}, {31, 31, 0x41}, {12, 29, 0x61}};
  for (const Case& c : cases) {
    // Patch (1, 1) starts at 32 in x and z. The half aims at the middle of the cell, so rounding
    // in the hit point cannot move it into a neighbour.
    const float x = 32 + c.cellX + 0.5f, z = 32 + c.cellZ + 0.5f;
    orvix::engine::CollideRayParam ray{{x, 50, z}, {0, -1, 0}, 100};
    float hit[3], normal[3];
    orvix::engine::CollideProperty* property = nullptr;
    ASSERT_EQ(orvix::engine::CollideRay(&ray, node_.get(), hit, normal, &property, 1), 1u);
    ASSERT_NE(property, nullptr);
    // Read as every query reads it: through the base, at the hit.
    EXPECT_EQ(property->getCollideMask({hit[0], hit[1], hit[2]}), c.mask)
        << "cell " << c.cellX << "," << c.cellZ;
  }
}

TEST_F(PatchLgTest, DamagedFilesAreRefusedWithTheirLinesAndLeaveTheStreams) {
  // Damage to the fields is written; damage to a file is done after.
  using Fields = std::function<void(PatchLgData&)>;
  using Files = std::function<void(const std::filesystem::path& folder)>;
  // A case breaks the data either before it is written (fields) or on disk afterwards (files).
  // accepted tells whether the patch still loads, and line is the error text expected in both
  // outcomes.
  struct Case {
    const char* what;
    int32_t version;
    Fields fields;
    Files files;
    bool accepted;
    const char* line;
  };
  const Fields none = [](PatchLgData&) {};
  const Files untouched = [](const std::filesystem::path&) {};
  auto vertexFileOf = [](const std::filesystem::path& folder) {
    return folder / "patch.0.0" / "patch.hm";
  };
  const Case cases[] = {
      {"shorter than its fields", 1, none,
       [](const std::filesystem::path& folder) {
         std::filesystem::resize_file(folder / "t0.0.p", 26187);
       },
       false, "[PatchLg::loadFromSource]bad packed file /tr/pk/t0.0.p\r\n"},
      {"text past the end", 1, [](PatchLgData& data) { data.textLength = 1u << 30; }, untouched,
       false, "[PatchLg::loadFromSource]bad packed file"},
      {"size words past the end", 1,
       [](PatchLgData& data) {
         // The second size claims almost 4 GiB. Added to 1024 in 32 bits it would wrap round to
         // 1023, so this case also fails a reader that sums sizes without a wider type.
         data.sizeWords = std::vector<uint32_t>{1024, 0xFFFFFFFFu, 0, 0};
       },
       untouched, false, "[PatchLg::loadFromSource]bad packed file"},
      {"a short alpha map", 1, [](PatchLgData& data) { data.alpha[0].resize(512); }, untouched,
       true, "alpha map 1 of /tr/pk/t0.0.p has 512 bytes, not 1024; no image"},
      {"a short vertex file", 0, none,
       [&](const std::filesystem::path& folder) {
         // The exact size is 26160: 1089 vertices with 24 bytes of position and normal, then 24
         // bytes of box. One byte less is refused, and the next case shows the same for one byte
         // more.
         std::filesystem::resize_file(vertexFileOf(folder), 26159);
       },
       false, "/tr/pk/patch.0.0/patch.hm holds 26159 bytes, not 26160"},
      {"a long vertex file", 0, none,
       [&](const std::filesystem::path& folder) {
         std::ofstream(vertexFileOf(folder), std::ios::binary | std::ios::app) << "x";
       },
       false, "/tr/pk/patch.0.0/patch.hm holds 26161 bytes, not 26160"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path folder = disk_.path() / "pk";
    // All cases use patch (0, 0), so what an earlier case left behind has to go before the next
    // one is written.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PatchLgData data = PatchLgData::bumpy(0, 0, 3);
    c.fields(data);
    write(c.version, data);
    c.files(folder);
    log_.clear();
    PatchRef patch = loadPatch(c.version, 0, 0);
    EXPECT_EQ(ready(*patch), c.accepted);
    EXPECT_TRUE(loggedError(c.line)) << c.line;
    // A refusal must not leave half-read data: neither positions nor details may remain.
    if (!c.accepted) {
      EXPECT_TRUE(patch->_positions.empty());
      EXPECT_TRUE(patch->details.empty());
      continue;
    }
    // The layer without an image covers nothing: detail 2 wins its band,
    // detail 0 the rest.
    EXPECT_FALSE(patch->splatting.layers[1].alphaImage);
    EXPECT_TRUE(patch->splatting.layers[2].alphaImage);
    // Row 1 belongs to detail 1, whose map was cut to 512 bytes. It therefore reads detail 0's
    // 0x20 instead of 0x40, while row 2 keeps detail 2's 0x60.
    EXPECT_EQ(patch->collideProperty->surface[0], 0x20);
    EXPECT_EQ(patch->collideProperty->surface[2 * 32], 0x60);
    EXPECT_EQ(patch->collideProperty->surface[1 * 32], 0x20);
  }
}

TEST_F(PatchLgTest, VerticesFarOutsideTheIntegerRangeGiveCellZero) {
  // A file's first vertex at x = 1e30 or not a number: no cell number fits.
  struct Case {
    float scaleX;
    float height;
  };
  // Column 5 would start at cell 160 with an ordinary scale, so a 0 in x below can only come from
  // the rule for numbers that do not fit.
  int32_t column = 5;
  // Converting such a float to an integer is undefined in C++, so the range has to be tested
  // before the conversion. The patch itself still loads.
  for (const Case& c : {Case{1e30f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
    PatchLgData data = PatchLgData::bumpy(column, 0, 2);
    data.scale[0] = c.scaleX;
    write(1, data);
    PatchRef patch = loadPatch(1, column, 0);
    ASSERT_TRUE(ready(*patch)) << c.scaleX;
    EXPECT_EQ(patch->originCellX, 0) << c.scaleX;
    EXPECT_EQ(patch->originCellZ, 0) << c.scaleX;
    ++column;
  }
}

TEST_F(PatchLgTest, MoreThanFourDetailsKeepThreeAlphaPointersAndSkipTheRestBySize) {
  PatchLgData data = PatchLgData::bumpy(2, 2, 6);
  // Five masks but four size words: the fifth is never read.
  write(1, data);
  PatchRef patch = loadPatch(1, 2, 2);
  ASSERT_TRUE(ready(*patch));
  ASSERT_EQ(patch->splatting.layers.size(), 6u);
  // Detail 4 has its image for drawing although the surface table leaves it out; detail 5 lacks a
  // size word and so has no image either.
  for (size_t i = 1; i <= 4; ++i) EXPECT_TRUE(patch->splatting.layers[i].alphaImage) << i;
  EXPECT_FALSE(patch->splatting.layers[5].alphaImage);
  // Detail 4's band reads as detail 0.
  EXPECT_EQ(patch->collideProperty->surface[4 * 32], 0x20);
  EXPECT_EQ(patch->collideProperty->surface[3 * 32], 0x80);
}

TEST_F(PatchLgTest, TheSplattingRecordSpansThePatchWithItsLayerConstants) {
  // Column 2, row 5, scale 4 x 4, tiles 3 and 8.
  PatchLgData data;
  data.column = 2, data.row = 5;
  // 32 cells of 4 make a patch 128 wide, the number behind the constants below. The terrain is
  // given the same scale.
  data.scale[0] = data.scale[2] = 4.0f;
  data.details = {{std::string("a.dds"), 3, 0}, {std::string("b.dds"), 8, 0}};
  data.alpha = {orvix::sample::alphaMask(255)};
  write(1, data);
  // Made by hand because loadPatch takes its terrain from terrainOf, which fixes the scale at 1,
  // 1, 1.
  auto object = q5Kernel_CreateObject("landscape::PatchLg");
  PatchRef patch(dynamic_cast<PatchLg*>(object.get()));
  TerrainLgRef terrain = loaded("dir=/tr/pk/;version=1;size=256;scale=4,1,4;");
  terrain->setLandscapeNode(node_.get());
  patch->setup(2, 5, terrain.get(), false);
  patch->setPriority(12288 - 9);
  orvix::kernel::ResLoader::instance().load(patch.get(), true);
  ASSERT_TRUE(ready(*patch));
  const orvix::engine::landscape::SplattingLg& splat = patch->splatting;
  EXPECT_EQ(splat.directory, "/tr/pk/");
  EXPECT_EQ(splat.column, 2);
  EXPECT_EQ(splat.row, 5);
  // The splatting record keeps the priority relative to 12288, so 12288 - 9 arrives as -9.
  EXPECT_EQ(splat.loadPriority, -9);
  // A layer holds its tile count over the patch width twice, then minus the column and minus the
  // row. Tile 8 gives 8 / 128 = 1 / 16. Layer 0 has no offset, and the places without a detail
  // have scale 0 but keep the offset.
  const float constants[4][4] = {{3.0f / 128, 3.0f / 128, 0, 0},
                                 {1.0f / 16, 1.0f / 16, -2, -5},
                                 {0, 0, -2, -5},
                                 {0, 0, -2, -5}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(splat.layerConstants[i][j], constants[i][j]) << i;
  // u and v run from 0 to 1 across the patch.
  for (const auto& corner : {std::pair{0.0f, 0.0f}, std::pair{1.0f, 1.0f}}) {
    // The corners are (256, 640) and (384, 768) in x and z, the start of patch (2, 5) and its far
    // end 128 further on.
    const orvix::math::Vector3f world((2 + corner.first) * 128, 7, (5 + corner.second) * 128);
    orvix::math::Vector3f uv;
    orvix::math::Matrix44f::TransformPoint(uv, splat.patchMatrix, world);
    EXPECT_FLOAT_EQ(uv.x, corner.first);
    EXPECT_FLOAT_EQ(uv.y, corner.second);
  }
  EXPECT_EQ(splat.lightMapMatrix, splat.patchMatrix);
}

// A level left while its patches still load: the terrain goes, and the
// loader's work on a patch it set up runs afterwards, reading only what the
// patch took from the terrain at setup.
TEST_F(PatchLgTest, APatchLoadsAfterItsTerrainIsGone) {
  for (int32_t version : {1, 0}) {
    SCOPED_TRACE(version);
    PatchLgData data = PatchLgData::bumpy(3, 7, 3);
    write(version, data);
    auto object = q5Kernel_CreateObject("landscape::PatchLg");
    PatchRef patch(dynamic_cast<PatchLg*>(object.get()));
    ASSERT_TRUE(patch);
    // terrainOf would not do here: the fixture's vector would keep the terrain alive past the
    // point where it should be gone.
    TerrainLgRef terrain =
        loaded("dir=/tr/pk/;version=" + std::to_string(version) + ";size=256;scale=1,1,1;");
    terrain->setLandscapeNode(node_.get());
    patch->setup(3, 7, terrain.get(), false);
    patch->setPriority(12288);
    // The load below must find the directory, version and other values in the patch, not through
    // the terrain.
    terrain = nullptr;
    orvix::kernel::ResLoader::instance().load(patch.get(), true);
    EXPECT_EQ(patch->splatting.directory, "/tr/pk/");
    EXPECT_EQ(patch->splatting.layers.size(), 3u);
  }
}

TEST_F(PatchLgTest, PackedAlphaImagesAreNamedByPatchAndSharedByName) {
  write(1, PatchLgData::bumpy(3, 7, 3));
  PatchRef first = loadPatch(1, 3, 7);
  // The first patch is still held, so its image exists under the same name and the second load
  // takes it over instead of making another.
  PatchRef second = loadPatch(1, 3, 7);
  ASSERT_TRUE(ready(*first) && ready(*second));
  auto named = q5Kernel_FindObject("/tr/pk/p3_7_detail1_alpha");
  ASSERT_TRUE(named);
  EXPECT_EQ(named.get(), first->splatting.layers[1].alphaImage.get());
  EXPECT_EQ(first->splatting.layers[1].alphaImage.get(),
            second->splatting.layers[1].alphaImage.get());
  EXPECT_TRUE(q5Kernel_FindObject("/tr/pk/p3_7_detail2_alpha"));
  EXPECT_EQ(first->splatting.layers[1].alphaImage->getFormat(), orvix::basic::PF_A8);
}

TEST_F(PatchLgTest, AttachedObjectsLandInThePatchAfterUploadAndTheLightMapLoads) {
  PatchLgData data = PatchLgData::bumpy(1, 2, 2);
  // One child has a name and the other none; both must become children of the patch.
  data.childObjects = "<node class=\"Ntransform\" name=\"rock\"/><node class=\"Ntransform\"/>";
  write(1, data);
  PatchRef patch = loadPatch(1, 1, 2);
  ASSERT_TRUE(ready(*patch));
  // The container the children were read into must be empty once they hang on the patch itself.
  EXPECT_FALSE(patch->childContainer);
  ASSERT_EQ(patch->children().size(), 2u);
  EXPECT_STREQ(patch->children()[0]->GetObjectName(), "rock");
  EXPECT_EQ(patch->children()[0]->getParent(), patch.get());
  EXPECT_EQ(device_->callsStartingWith("LoadTextureFile /tr/pk/lm1.2.dds 128").size(), 1u);
  EXPECT_TRUE(patch->splatting.lightMap);
}

TEST_F(PatchLgTest, TheCollisionMeshFollowsTheNodeMatrixAndLeavesTheSpaceWhileHidden) {
  PatchLgData data = PatchLgData::bumpy(1, 1, 2);
  data.height = [](float, float) { return 5.0f; };
  write(1, data);
  // The landscape node moved by (100, 0, 50).
  orvix::math::Matrix44f world, inverse;
  // Elements 3 and 11 are the x and z translation. The inverse is passed separately, so it has to
  // be set to match by hand.
  world.data()[3] = 100, world.data()[11] = 50;
  inverse.data()[3] = -100, inverse.data()[11] = -50;
  node_->setMatrices(world, inverse, false);
  PatchRef patch = loadPatch(1, 1, 1);
  ASSERT_TRUE(ready(*patch));
  patch->updateODEGeom();
  ASSERT_NE(patch->collisionGeometry(), nullptr);
  EXPECT_EQ(patch->joinedSpace(), node_->getCollisionSpace());
  // Patch (1, 1) starts at 32, so the moved origin is 32 + 100 in x and 32 + 50 in z. The surface
  // lookup works in world coordinates and would pick wrong cells if it kept the unmoved origin.
  EXPECT_FLOAT_EQ(patch->collideProperty->originX, 132.0f);
  EXPECT_FLOAT_EQ(patch->collideProperty->originZ, 82.0f);
  // Straight down onto cell (3, 1) of the moved patch (detail 1's band is
  // row 1): the hit's surface is detail 1's with the barrier bit.
  auto rayDown = [&](float x, float z, float* hit, orvix::engine::CollideProperty** property) {
    orvix::engine::CollideRayParam ray{{x, 50, z}, {0, -1, 0}, 100};
    float normal[3];
    return orvix::engine::CollideRay(&ray, node_.get(), hit, normal, property, 1);
  };
  float hit[3];
  orvix::engine::CollideProperty* property = nullptr;
  ASSERT_EQ(rayDown(132 + 3.5f, 82 + 1.5f, hit, &property), 1u);
  EXPECT_NEAR(hit[1], 5.0f, 1e-3);
  ASSERT_NE(dynamic_cast<CollidePropertyPatchLg*>(property), nullptr);
  EXPECT_EQ(property->getCollideMask({hit[0], hit[1], hit[2]}), 0x41u);
  // Row 4 of two alternating bands is detail 0's, so the mask is 0x20 with the barrier bit.
  ASSERT_EQ(rayDown(132 + 3.5f, 82 + 4.5f, hit, &property), 1u);
  EXPECT_EQ(property->getCollideMask({hit[0], hit[1], hit[2]}), 0x21u);
  // The ground height under a point counts the patch as terrain.
  float y = 0;
  EXPECT_TRUE(orvix::engine::TerrainHeight(node_.get(), orvix::math::Vector3f(140, 7, 90), y));
  EXPECT_NEAR(y, 5.0f, 1e-3);
  // Where the patch would be without the matrix, nothing.
  EXPECT_EQ(rayDown(32 + 3.5f, 32 + 1.5f, hit, &property), 0u);
  // Hiding takes the mesh out of the space at once, without another updateODEGeom.
  patch->setHidden(true);
  EXPECT_EQ(patch->joinedSpace(), nullptr);
  EXPECT_EQ(rayDown(132 + 3.5f, 82 + 1.5f, hit, &property), 0u);
  patch->updateODEGeom();  // hidden: nothing
  EXPECT_EQ(rayDown(132 + 3.5f, 82 + 1.5f, hit, &property), 0u);
  // Showing the patch again brings the mesh back by itself; no update is called in between.
  patch->setHidden(false);
  EXPECT_EQ(rayDown(132 + 3.5f, 82 + 1.5f, hit, &property), 1u);
}

TEST_F(PatchLgTest, SavingWritesTheFolderFormWithTheSurfaceValues) {
  PatchLgData data = PatchLgData::bumpy(4, 4, 3);
  write(0, data);
  PatchRef patch = loadPatch(0, 4, 4);
  ASSERT_TRUE(ready(*patch));
  // A child added after loading has to reach the file too, not just those that were read from it.
  auto child = q5Kernel_CreateObject("Ntransform", "stone");
  ASSERT_TRUE(patch->append(
      orvix::utils::AutoRef<orvix::engine::Node>(dynamic_cast<orvix::engine::Node*>(child.get()))));
  ASSERT_TRUE(patch->save());
  std::ifstream in(disk_.path() / "pk" / "patch.4.4" / "patch.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 64 is the collide value of detail 1, 0x20 * 2.
  EXPECT_NE(text.find("collide=\"64\""), std::string::npos) << text;
  EXPECT_NE(text.find("stone"), std::string::npos);
  // Read again, every detail keeps its value.
  PatchRef again = loadPatch(0, 4, 4);
  ASSERT_TRUE(ready(*again));
  ASSERT_EQ(again->details.size(), 3u);
  // The first patch is still in memory, so the values read back can be compared with the ones that
  // were saved.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(again->details[i].collide, patch->details[i].collide) << i;
    EXPECT_EQ(again->details[i].tile, patch->details[i].tile) << i;
  }
  // A patch that is not ready saves nothing.
  PatchLg unready;
  EXPECT_FALSE(unready.save());
}

}  // namespace
}  // namespace orvix::test
