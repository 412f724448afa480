// The water drawable: the flat grid and its strip, the ".water" file (header
// offsets, vertex placement, depth alphas, quads, the box, collision), the
// choice of source by extension, the load answers, the shore lines turned
// into foam particles, the foam quads per frame, and the refusal of every
// malformed file with one Error line and nothing built.
#include <ode/ode.h>

#include <cmath>
#include <set>

#include "orvix/engine/environment/water_render_datas.h"
#include "water_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::SpindriftParticle;
using orvix::engine::WaterRenderDatas;
using orvix::math::Vector3f;

// Water surfaces are described as in-memory layouts, written out as file bytes, loaded through a
// drawable, and then compared with vertices, indices, boxes and foam worked out by hand. The
// override fields of a layout let a test store a count that disagrees with the data, which is how
// the damaged files are made. A true answer from reload means only that the load has ended, since
// refused files give it too; checkLoaded tells whether there is anything to draw. The error log
// gathers lines across loads, so a test that loads several files clears it before counting. Foam
// adds random draws at load time and again when a particle restarts, so its tests either seed the
// generator or check ranges.
class WaterRenderDatasTest : public WaterTest {
 protected:
  // Stores the layout's bytes under the given name and answers what the load answers. That answer
  // is true for a refused file as well, so callers must look at the buffers or the log to learn
  // whether anything was built.
  bool loadLayout(WaterRenderDatas& data, const WaterFileLayout& layout,
                  const std::string& name = "a.water") {
    return reload(data, put(name, writeWaterFile(layout)));
  }
};

// Each pair of neighbouring rows adds 2 * w indices, which gives 2 * w * (h - 1) in all: 3 x 4
// gives 2 * 3 * 3 = 18. A grid one vertex wide still yields indices, though they can form no area.
TEST(WaterGridStrip, CountsAndIndicesFollowTheSerpentine) {
  struct Case {
    int32_t w, h;
    size_t indices;
  };
  const Case cases[] = {{64, 64, 8064}, {2, 2, 4}, {3, 4, 18}, {5, 3, 20}, {1, 5, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    std::vector<uint16_t> strip;
    orvix::engine::buildGridStripIndices(c.w, c.h, strip);
    ASSERT_EQ(strip.size(), c.indices);
    EXPECT_EQ(strip.size(), static_cast<size_t>(2 * c.w * (c.h - 1)));
    for (uint16_t index : strip) EXPECT_LT(index, c.w * c.h);
  }
  std::vector<uint16_t> strip;
  orvix::engine::buildGridStripIndices(3, 4, strip);
  // Row pairs run left to right, then right to left, then left to right again. At each turn the
  // shared vertex appears twice (5, 5 and 6, 6), and the triangles without area that result join
  // the rows into one strip with no restart.
  const std::vector<uint16_t> expected = {0, 3, 1, 4, 2, 5, 5, 8, 4, 7, 3, 6, 6, 9, 7, 10, 8, 11};
  EXPECT_EQ(strip, expected);
}

TEST(WaterDepthAlpha, FollowsTheDepthTable) {
  // The values fit depth * 256 / 5, cut to an integer and held within 0 to 255: 2.5 gives 128,
  // 4.99 gives 255.49 and so 255, and 5.0 would give 256 without the upper limit. NaN has to be
  // caught before the conversion, because casting it to an integer is undefined in C++.
  const std::pair<float, uint32_t> cases[] = {{0.0f, 0},    {2.5f, 128}, {4.99f, 255}, {5.0f, 255},
                                              {80.0f, 255}, {-1.0f, 0},  {NAN, 0}};
  for (const auto& [depth, alpha] : cases)
    EXPECT_EQ(orvix::engine::waterDepthAlpha(depth), alpha) << depth;
}

TEST_F(WaterRenderDatasTest, FlatGridWithoutAFile) {
  WaterRenderDatas data;
  EXPECT_TRUE(reload(data, ""));
  ASSERT_EQ(data.getVertexCount(), 4096u);
  EXPECT_EQ(data._indices.size(), 8064u);
  // A strip of n indices draws n - 2 triangles, the flat ones at the row turns included: 8064 - 2
  // = 8062.
  EXPECT_EQ(data._primitiveCount, 8062u);
  EXPECT_EQ(data._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP);
  // One pair of limits serves both x and z, so the checks below hold only if the two axes together
  // span -32 to 31.
  float low = 1e9f, high = -1e9f;
  for (const Vector3f& p : data._positions) {
    low = std::min({low, p.x, p.z});
    high = std::max({high, p.x, p.z});
    EXPECT_EQ(p.y, 0.0f);
  }
  EXPECT_EQ(low, -32.0f);
  EXPECT_EQ(high, 31.0f);
  for (uint32_t colour : data._colors) EXPECT_EQ(colour, 0xFFFFFFFFu);
  Vector3f centre, half;
  data.getBoundingBox(centre, half);
  // The box reaches 32 on every side although the last vertex lies at 31: 64 vertices one unit
  // apart span only 63 units. The height of 0.01 keeps the flat surface from having a box without
  // volume.
  EXPECT_EQ(half, Vector3f(32.0f, 0.01f, 32.0f));
  EXPECT_EQ(centre, Vector3f());
  dGeomID box = data.collisionGeometry();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(dGeomGetClass(box), dBoxClass);
  dVector3 sides;
  // ODE reports full side lengths, so each value is twice the half extent above: 2 * 32 = 64 and 2
  // * 0.01 = 0.02.
  dGeomBoxGetLengths(box, sides);
  EXPECT_FLOAT_EQ(static_cast<float>(sides[0]), 64.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(sides[1]), 0.02f);
  EXPECT_FLOAT_EQ(static_cast<float>(sides[2]), 64.0f);
  // The geometry belongs to no ODE space, so no space will destroy it or include it in its
  // collision pass.
  EXPECT_EQ(dGeomGetSpace(box), nullptr);
  EXPECT_TRUE(data.checkLoaded());  // ready: primitives above zero
}

TEST_F(WaterRenderDatasTest, FileRowsGiveVerticesAlphasQuadsBoxAndTrimesh) {
  WaterFileLayout layout;
  layout.cellSize = 2.0f;
  // A row holds its first column, its depths, the column where its quads start and the number of
  // quads. The first row covers columns 3 to 7 but its quads start at column 4, so column numbers
  // and vertex numbers differ and a mix-up between them would show.
  layout.rows = {{3, {0.0f, 2.5f, 4.99f, 5.0f, -1.0f}, 4, 3},
                 {4, {1, 1, 1, 1}, 4, 3},
                 {4, {1, 1, 1, 1}, 4, 0}};
  const std::string bytes = writeWaterFile(layout);
  // The header's fields at their offsets.
  EXPECT_EQ(bytes.substr(0, 3), "\x24\x57\x54");
  // The float is copied out bytewise because the string's buffer promises no float object at that
  // offset.
  float cell;
  std::memcpy(&cell, bytes.data() + 8, 4);
  EXPECT_EQ(cell, 2.0f);
  EXPECT_EQ(bytes[12], 3);
  EXPECT_EQ(bytes[16], 0);
  WaterRenderDatas data;
  EXPECT_TRUE(reload(data, put("rows.water", bytes)));
  EXPECT_TRUE(errors_.lines().empty());
  ASSERT_EQ(data.getVertexCount(), 13u);
  // A vertex lies at (column * cellSize, 0, row * cellSize): column 3 of row 0 gives x = 6, and
  // the last vertex, column 7 of row 2, gives (14, 0, 4).
  EXPECT_EQ(data._positions[0], Vector3f(6, 0, 0));
  EXPECT_EQ(data._positions[4], Vector3f(14, 0, 0));
  EXPECT_EQ(data._positions[5], Vector3f(8, 0, 2));
  EXPECT_EQ(data._positions[12], Vector3f(14, 0, 4));
  const uint32_t alphas[] = {0, 128, 255, 255, 0};
  // Alpha takes the top byte and the three colour bytes stay full, so depth alters only how opaque
  // the water is.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(data._colors[i], alphas[i] << 24 | 0xFFFFFFu) << i;
  // A quad joins a row to the next one by column, not by position within the row. Column 4 is
  // vertex 1 in row 0 and vertex 5 in row 1, so the first quad has corners 1, 5, 6 and 2, split
  // into 1, 5, 6 and 1, 6, 2.
  const std::vector<uint16_t> triangles = {1, 5,  6,  1, 6,  2, 2, 6,  7,  2, 7,  3,
                                           3, 7,  8,  3, 8,  4, 5, 9,  10, 5, 10, 6,
                                           6, 10, 11, 6, 11, 7, 7, 11, 12, 7, 12, 8};
  EXPECT_EQ(data._indices, triangles);
  EXPECT_EQ(data._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLES);
  EXPECT_EQ(data._primitiveCount, 12u);
  Vector3f centre, half;
  data.getBoundingBox(centre, half);
  // The box spans x from 8 to 14. Vertex 0 at x = 6 is part of no triangle and lies outside it.
  EXPECT_EQ(centre, Vector3f(11, 0, 2));
  EXPECT_EQ(half, Vector3f(3, 0.01f, 2));
  dGeomID mesh = data.collisionGeometry();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(dGeomGetClass(mesh), dTriMeshClass);
  EXPECT_EQ(dGeomTriMeshGetTriangleCount(mesh), 12);
  EXPECT_TRUE(data.checkLoaded());
}

TEST_F(WaterRenderDatasTest, EmptyRowsAndRowsWithoutQuads) {
  // A row without vertices still pairs with its neighbours: its quads would
  // need columns it lacks, so it carries none and the rows around it keep
  // theirs to themselves.
  WaterFileLayout layout;
  layout.rows = {{0, {1, 1, 1}, 0, 0}, {0, {}, 0, 0}, {0, {1, 1, 1}, 0, 0}};
  WaterRenderDatas data;
  EXPECT_TRUE(loadLayout(data, layout));
  EXPECT_EQ(data.getVertexCount(), 6u);
  EXPECT_EQ(data._positions[3], Vector3f(0, 0, 2));  // the third row sits at z = 2
  EXPECT_EQ(data._primitiveCount, 0u);
  EXPECT_TRUE(errors_.lines().empty());
  // Loaded, but with nothing to draw: not ready from now on.
  EXPECT_FALSE(data.checkLoaded());
  // Asked a second time to show that the first call did not turn the answer to ready.
  EXPECT_FALSE(data.checkLoaded());
}

TEST_F(WaterRenderDatasTest, SourceFollowsTheLowerCasedExtension) {
  // The two models differ in width, 4 against 6, but have equal vertex and triangle counts. The
  // counts in the table therefore cannot tell them apart; the box checked further down can.
  defineStandInModel("lake.polygonsoup", {standInWall(4, 2)});
  defineStandInModel("lake", {standInWall(6, 2)});
  put("Lake.WATER", writeWaterFile(waterRectangle(2, 3, 5.0f)));
  struct Case {
    const char* file;
    uint32_t vertices;
    uint32_t primitives;
  };
  const Case cases[] = {{"/water/Lake.WATER", 6, 4}, {"lake.polygonsoup", 4, 2}, {"lake", 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WaterRenderDatas data;
    EXPECT_TRUE(reload(data, c.file));
    EXPECT_EQ(data.getVertexCount(), c.vertices);
    EXPECT_EQ(data._primitiveCount, c.primitives);
  }
  // The model's first mesh, white, with the model's box flattened.
  WaterRenderDatas data;
  EXPECT_TRUE(reload(data, "lake"));
  for (uint32_t colour : data._colors) EXPECT_EQ(colour, 0xFFFFFFFFu);
  Vector3f centre, half;
  data.getBoundingBox(centre, half);
  EXPECT_EQ(centre, Vector3f(0, 0, 0));
  // A half width of 3 comes from the model that is 6 wide, which proves that the name without an
  // extension found its own model. The wall's height is replaced by the thin 0.01 of a water box.
  EXPECT_EQ(half, Vector3f(3, 0.01f, 0));
  ASSERT_NE(data.collisionGeometry(), nullptr);
  EXPECT_EQ(dGeomGetClass(data.collisionGeometry()), dTriMeshClass);
  EXPECT_TRUE(errors_.lines().empty());
}

TEST_F(WaterRenderDatasTest, WrongMagicIsLoggedAndBuildsNothing) {
  WaterRenderDatas data;
  EXPECT_TRUE(reload(data, ""));  // a grid first: the failure must remove it
  WaterFileLayout layout = waterRectangle(2, 2, 1.0f);
  layout.magic = "$WX";
  EXPECT_TRUE(loadLayout(data, layout, "bad.water"));
  EXPECT_TRUE(errors_.contains(
      "[WaterRenderDatas::loadRenderDatasFromWater]/water/bad.water magic error."));
  EXPECT_EQ(errors_.lines().size(), 1u);
  EXPECT_EQ(data.getVertexCount(), 0u);
  EXPECT_EQ(data.collisionGeometry(), nullptr);
  EXPECT_FALSE(data.checkLoaded());
}

// Every malformed file ends its load with one true answer, one Error line
// naming the file and the reason, no vertices, indices, foam or collision.
TEST_F(WaterRenderDatasTest, MalformedFilesAreRefusedWithTheirReason) {
  // A fresh sound rectangle for each case, two rows of three vertices, so that the one field
  // changed afterwards is the only reason for refusal.
  const auto rect = [] { return waterRectangle(2, 3, 5.0f); };
  // The line stores two points while its count field claims whatever number is passed in.
  const auto withShore = [&rect](uint32_t countField) {
    WaterFileLayout layout = rect();
    layout.shoreLines = {{{{0, 0, 1}, {2, 0, 1}}, countField}};
    return layout;
  };
  struct Case {
    const char* name;
    WaterFileLayout layout;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"short header", rect(), "short header"});
  // With the rows gone only the header is left, so cutting bytes from the end shortens the header
  // itself and not a row.
  cases.back().layout.rows.clear();
  cases.back().layout.truncate = 5;
  cases.push_back({"row head past the end", rect(), "row block past the end"});
  cases.back().layout.rowCountField = 3;
  cases.push_back({"depths past the end", rect(), "row block past the end"});
  cases.back().layout.truncate = 2;
  cases.push_back({"negative row count", rect(), "row block past the end"});
  cases.back().layout.rowCountField = -1;
  cases.push_back({"negative vertex count", rect(), "row block past the end"});
  cases.back().layout.rows[1].vertexCountField = -3;
  cases.push_back({"4 x vertexCount wraps in 32 bits", rect(), "row block past the end"});
  // Four times this count is 0x100000004, which 32 bits cut to 4. A size check done in 32 bits
  // would see a single depth and let the huge count through.
  cases.back().layout.rows[1].vertexCountField = 0x40000001;
  cases.push_back({"negative quad count", rect(), "row block past the end"});
  cases.back().layout.rows[0].quadCount = -1;
  cases.push_back({"quads past the row", rect(), "index out of range"});
  // Three vertices carry at most two quads, since a quad also needs the column to its right.
  cases.back().layout.rows[0].quadCount = 3;
  cases.push_back({"quads before the row", rect(), "index out of range"});
  cases.back().layout.rows[0].quadStartColumn = -1;
  cases.push_back({"quads into a wrapping column", rect(), "index out of range"});
  // The quad's right column would be 65536, which becomes 0 when cut to 16 bits and would look
  // like a column inside the row. The range has to be checked before narrowing.
  cases.back().layout.rows[0].quadStartColumn = 65535;
  cases.push_back({"negative shore count", rect(), "shore block past the end"});
  cases.back().layout.shoreLineCountField = -1;
  cases.push_back({"shore count past the end", rect(), "shore block past the end"});
  cases.back().layout.shoreLineCountField = 1;
  cases.push_back({"points past the end", withShore(3), "shore block past the end"});
  // A point has three values, and 3 * 0x55555556 is 0x100000002, or 2 in 32 bits. That is fewer
  // than the six values stored, so only a wider product exposes the false count.
  cases.push_back(
      {"3 x pointCount wraps in 32 bits", withShore(0x55555556u), "shore block past the end"});
  // The size must be finite and above zero. NaN needs care, as a plain test for being at or below
  // zero is false for it.
  for (float cell : {0.0f, -1.0f, NAN, INFINITY}) {
    cases.push_back({"cellSize", rect(), "bad cellSize"});
    cases.back().layout.cellSize = cell;
  }
  cases.push_back({"positions past the float range", rect(), "bad cellSize"});
  // This size is itself a finite float, but column 100 multiplies it to 3e40, beyond the float
  // limit of about 3.4e38. The check must therefore cover the positions and not just the field.
  cases.back().layout.cellSize = 3e38f;
  cases.back().layout.rows[1].firstColumn = 100;
  WaterFileLayout many;
  // Two rows of 32,769 vertices make 65,538, two more than 16-bit indices can number.
  for (int r = 0; r < 2; ++r) many.rows.push_back({0, std::vector<float>(32769, 1.0f), 0, 0});
  cases.push_back({"65,538 vertices", many, "too many vertices"});

  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterRenderDatas data;
    EXPECT_TRUE(reload(data, ""));  // a grid to be thrown away
    // Earlier cases left their lines in the log, and the count of one below is meant for this load
    // alone.
    errors_.clear();
    const std::string file = "bad" + std::to_string(n++) + ".water";
    EXPECT_TRUE(loadLayout(data, c.layout, file));
    EXPECT_EQ(errors_.lines().size(), 1u);
    EXPECT_TRUE(errors_.contains("[WaterRenderDatas::loadRenderDatasFromWater]/water/" + file +
                                 ": " + c.reason + "."))
        << (errors_.lines().empty() ? "" : errors_.lines()[0]);
    EXPECT_EQ(data.getVertexCount(), 0u);
    EXPECT_TRUE(data._indices.empty());
    EXPECT_EQ(data.collisionGeometry(), nullptr);
    EXPECT_FALSE(data.hasSpindrift());
    EXPECT_FALSE(data.checkLoaded());
  }
  // The largest mesh the 16-bit indices reach is taken.
  WaterFileLayout most;
  // Two rows of 32,768 make exactly 65,536 vertices, with 65,535 as the highest index. Both rows
  // ask for one quad, yet only two triangles result, because the last row has no row after it to
  // join.
  for (int r = 0; r < 2; ++r) most.rows.push_back({0, std::vector<float>(32768, 1.0f), 0, 1});
  WaterRenderDatas data;
  errors_.clear();
  EXPECT_TRUE(loadLayout(data, most, "most.water"));
  EXPECT_EQ(data.getVertexCount(), 65536u);
  EXPECT_EQ(data._primitiveCount, 2u);
  EXPECT_TRUE(errors_.lines().empty());
}

// Leaves the count field unset, so the line claims no count that differs from its points.
WaterShoreLine line(std::vector<WaterShorePoint> points) { return {std::move(points), {}}; }

// The particles of one shore line: count, first and last anchor, and the
// travel direction at the first and last key.
TEST_F(WaterRenderDatasTest, ShoreLinesBecomeParticlesAlongTheirLength) {
  struct Case {
    const char* name;
    float cellSize;
    WaterShoreLine shore;
    size_t particles;
    float lastX, lastZ;  // anchor of the last particle
    float firstDirX, firstDirZ, lastDirX, lastDirZ;
  };
  const float d = 0.70710677f;
  // The flags give the direction: 1 is -z, 2 is -x, 4 is +z and 8 is +x, and two together give a
  // diagonal of length one. The particle count is the whole part of the length plus one, and the
  // last particle sits on the last key: a length of 7.5 gives 8 particles, the last at (5 + 0.5) *
  // 1.5 = 8.25. The closed line measures 3 + 3 + 3.61 + 1 = 10.61, hence 11.
  const Case cases[] = {
      {"length 7.5 gives t = 0 .. 7", 1.5f, line({{0, 0, 1}, {5, 0, 1}}), 8, 8.25f, 0.75f, 0, -1, 0,
       -1},
      {"diagonal flags", 1.0f, line({{0, 0, 1 | 8}, {4, 0, 1 | 8}}), 5, 4.5f, 0.5f, d, -d, d, -d},
      {"shared flags steer both parts", 1.0f, line({{0, 0, 4 | 2}, {4, 0, 4 | 8}}), 5, 4.5f, 0.5f,
       -d, d, 0, 1},
      {"no shared flag: z from the point, x from the one before", 1.0f,
       line({{0, 0, 2}, {4, 0, 4}}), 5, 4.5f, 0.5f, -1, 0, -d, d},
      {"neither part: x 1, z carried", 1.0f, line({{0, 0, 1}, {4, 0, 8}}), 5, 4.5f, 0.5f, 0, -1, d,
       -d},
      {"closed line adds the closing key", 1.0f, line({{0, 0, 1}, {3, 0, 8}, {3, 3, 4}, {0, 1, 2}}),
       11, 0.5f, 0.5f, 0, -1, -1, 0},
      {"three points near each other stay open", 1.0f, line({{0, 0, 1}, {3, 0, 1}, {0, 1, 1}}), 7,
       0.5f, 1.5f, 0, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaterFileLayout layout = waterRectangle(2, 2, 1.0f, c.cellSize);
    layout.shoreLines = {c.shore};
    WaterRenderDatas data;
    EXPECT_TRUE(loadLayout(data, layout));
    const auto& particles = data.spindriftParticles();
    ASSERT_EQ(particles.size(), c.particles);
    const SpindriftParticle& first = particles.front();
    // Points name cells, and a particle is anchored at the cell's centre, hence the added half.
    EXPECT_FLOAT_EQ(first.x, (c.shore.points[0].cellX + 0.5f) * c.cellSize);
    EXPECT_FLOAT_EQ(first.z, (c.shore.points[0].cellZ + 0.5f) * c.cellSize);
    EXPECT_NEAR(first.dirX, c.firstDirX, 1e-5);
    EXPECT_NEAR(first.dirZ, c.firstDirZ, 1e-5);
    // The direction along the shore is the travel direction turned by a quarter, (dirZ, -dirX), so
    // a quad's width stays at right angles to its movement.
    EXPECT_FLOAT_EQ(first.alongX, first.dirZ);
    EXPECT_FLOAT_EQ(first.alongZ, -first.dirX);
    const SpindriftParticle& last = particles.back();
    EXPECT_NEAR(last.x, c.lastX, 1e-4);
    EXPECT_NEAR(last.z, c.lastZ, 1e-4);
    EXPECT_NEAR(last.dirX, c.lastDirX, 1e-4);
    EXPECT_NEAR(last.dirZ, c.lastDirZ, 1e-4);
    for (const SpindriftParticle& p : particles) {
      EXPECT_GE(p.halfWidth, 1.0f);
      EXPECT_LE(p.halfWidth, 2.0f);
      EXPECT_FLOAT_EQ(p.halfDepth, p.halfWidth / 4);
      // The starting age ends at 3, where the period begins, so no new particle is already past
      // its period. The spread of ages keeps the foam from pulsing in step.
      EXPECT_GE(p.age, 0.0f);
      EXPECT_LE(p.age, 3.0f);
      EXPECT_GE(p.period, 3.0f);
      EXPECT_LE(p.period, 5.0f);
      EXPECT_GE(p.farSpeed, 0.4f);
      EXPECT_LE(p.farSpeed, 0.8f);
      EXPECT_GE(p.nearSpeed, 0.1f);
      EXPECT_LE(p.nearSpeed, 0.3f);
      EXPECT_GE(p.startOffset, 2.5f);
      EXPECT_LE(p.startOffset, 4.0f);
    }
  }
}

// The draws follow the seeded 15-bit generator in their order: size, age,
// period, far speed, near speed, start offset.
TEST_F(WaterRenderDatasTest, ParticleDrawsFollowTheSeededGenerator) {
  WaterFileLayout layout = waterRectangle(2, 2, 1.0f);
  // A single point gives a single particle, so the load uses exactly the six draws recorded below.
  layout.shoreLines = {line({{0, 0, 1}})};
  orvix::kernel::CSeedRand(7);
  int draws[6];
  for (int& r : draws) r = orvix::kernel::CRand();
  const auto range = [](float a, float b, int r) { return a + (b - a) * r / 32767.0f; };
  // Seeding again rewinds the generator, so the load sees the same six numbers. A draw added or
  // reordered in the loader would shift the values after it and fail here.
  orvix::kernel::CSeedRand(7);
  WaterRenderDatas data;
  EXPECT_TRUE(loadLayout(data, layout));
  ASSERT_EQ(data.spindriftParticles().size(), 1u);
  const SpindriftParticle& p = data.spindriftParticles()[0];
  // The formula reduces to the draw plus one, which gives the range of 1 to 2 for the half width.
  EXPECT_FLOAT_EQ(p.halfWidth, 2 * (range(0, 1, draws[0]) + 1) * 0.5f);
  EXPECT_FLOAT_EQ(p.age, range(0, 3, draws[1]));
  EXPECT_FLOAT_EQ(p.period, range(3, 5, draws[2]));
  EXPECT_FLOAT_EQ(p.farSpeed, range(0.4f, 0.8f, draws[3]));
  EXPECT_FLOAT_EQ(p.nearSpeed, range(0.1f, 0.3f, draws[4]));
  EXPECT_FLOAT_EQ(p.startOffset, range(2.5f, 4, draws[5]));
}

TEST_F(WaterRenderDatasTest, FoamOfAHugeCellSizeStopsAtTheCap) {
  WaterFileLayout layout = waterRectangle(2, 2, 1.0f, 1e6f);
  // The first line is 100 * 1e6 units long and would ask for about a hundred million particles, so
  // it fills the limit alone. The second line shows that reaching the limit logs one line, not one
  // for each shore line.
  layout.shoreLines = {line({{0, 0, 1}, {100, 0, 1}}), line({{0, 0, 1}, {1, 0, 1}})};
  WaterRenderDatas data;
  EXPECT_TRUE(loadLayout(data, layout, "huge.water"));
  // At four vertices a particle, 16384 particles need 65,536 vertices, all that the foam's 16-bit
  // indices can address.
  EXPECT_EQ(data.spindriftParticles().size(), WaterRenderDatas::kMaxSpindriftParticles);
  EXPECT_EQ(errors_.lines().size(), 1u);
  EXPECT_TRUE(errors_.contains("/water/huge.water: more than 16384 foam particles"));
  EXPECT_TRUE(data.checkLoaded());  // the surface stands
}

TEST_F(WaterRenderDatasTest, FoamQuadsAgeFadeAndTravel) {
  WaterFileLayout layout = waterRectangle(2, 2, 1.0f);
  layout.shoreLines = {line({{0, 0, 4}, {3, 0, 4}})};
  WaterRenderDatas data;
  EXPECT_TRUE(loadLayout(data, layout));
  ASSERT_EQ(data.spindriftParticles().size(), 4u);
  // Loading alone does not run the material's script; the first update does.
  EXPECT_EQ(luaNumber("spindriftRuns"), 0);
  data.updateSpindrift(0.25f);
  data.updateSpindrift(0.25f);
  EXPECT_EQ(luaNumber("spindriftRuns"), 1);  // the material is made once
  ASSERT_NE(data.spindriftSkin(), nullptr);
  EXPECT_EQ(data.spindriftSkin()->_nType, 0u);
  // Held by reference, so the checks after the later update read the refilled buffers.
  orvix::engine::RenderDatas& foam = data.spindriftRenderDatas();
  ASSERT_EQ(foam._positions.size(), 16u);
  ASSERT_EQ(foam._indices.size(), 24u);
  EXPECT_EQ(foam._primitiveCount, 8u);
  EXPECT_EQ(foam._primitiveType, orvix::glrender::PRIMITIVE_TRIANGLES);
  EXPECT_TRUE(foam._indexed);
  // The second quad starts at vertex 4 and follows the pattern 0, 2, 3, 0, 3, 1. Its corners are
  // stored as near left, near right, far left and far right.
  const std::vector<uint16_t> second = {4, 6, 7, 4, 7, 5};
  EXPECT_EQ(std::vector<uint16_t>(foam._indices.begin() + 6, foam._indices.begin() + 12), second);
  EXPECT_EQ(foam._texCoords2[0][7], orvix::math::Vector2f(1, 1));
  for (size_t i = 0; i < 4; ++i) {
    const SpindriftParticle& p = data.spindriftParticles()[i];
    // Both edges start behind the anchor by the start offset and move along the travel direction
    // at their own speeds. The far speed is at least 0.4 and the near speed at most 0.3, so the
    // quad grows deeper with age.
    const float nearEdge = p.nearSpeed * p.age - p.startOffset - p.halfDepth;
    const float farEdge = p.farSpeed * p.age - p.startOffset + p.halfDepth;
    const Vector3f expected[4] = {{p.x - p.halfWidth * p.alongX + nearEdge * p.dirX, 0.05f,
                                   p.z - p.halfWidth * p.alongZ + nearEdge * p.dirZ},
                                  {p.x + p.halfWidth * p.alongX + nearEdge * p.dirX, 0.05f,
                                   p.z + p.halfWidth * p.alongZ + nearEdge * p.dirZ},
                                  {p.x - p.halfWidth * p.alongX + farEdge * p.dirX, 0.05f,
                                   p.z - p.halfWidth * p.alongZ + farEdge * p.dirZ},
                                  {p.x + p.halfWidth * p.alongX + farEdge * p.dirX, 0.05f,
                                   p.z + p.halfWidth * p.alongZ + farEdge * p.dirZ}};
    // The fade climbs from 0 at birth to its peak at half the period and falls back to 0 at the
    // end. With a period of 4 and an age of 1 it is (1 - 2 / 4) * 256 = 128. The peak of 256 needs
    // the limit of 255, or it would spill out of the alpha byte.
    const float fade = (1 - std::fabs(2 * p.age - p.period) / p.period) * 256;
    const uint32_t alpha = fade > 0 ? std::min<uint32_t>(static_cast<uint32_t>(fade), 255) : 0;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(foam._positions[i * 4 + k].x, expected[k].x, 1e-4);
      EXPECT_EQ(foam._positions[i * 4 + k].y, 0.05f);
      EXPECT_NEAR(foam._positions[i * 4 + k].z, expected[k].z, 1e-4);
      EXPECT_EQ(foam._colors[i * 4 + k], alpha << 24 | 0xFFFFFFu);
    }
  }
  // Past its period a particle starts again with new near speed, offset and
  // size; period and far speed stay.
  const SpindriftParticle before = data.spindriftParticles()[0];
  // Carries the age 0.01 past the period. The excess is kept, so the new cycle begins at 0.01 and
  // not at zero.
  data.updateSpindrift(before.period - before.age + 0.01f);
  const SpindriftParticle& after = data.spindriftParticles()[0];
  EXPECT_NEAR(after.age, 0.01f, 1e-4);
  EXPECT_EQ(after.period, before.period);
  EXPECT_EQ(after.farSpeed, before.farSpeed);
  EXPECT_NE(after.nearSpeed, before.nearSpeed);
  EXPECT_NE(after.startOffset, before.startOffset);
  // At an age of 0.01 and the shortest period of 3, the fade is 0.02 / 3 * 256, about 1.7, so the
  // alpha is at most 1 and the bound leaves room for rounding.
  EXPECT_LE(foam._colors[0] >> 24, 2u);  // faded out at the start of a cycle
}

}  // namespace
}  // namespace orvix::test
