// The static model resource: the welded indexed build and the triangle-list
// build past the 16-bit index limit, faces outside their lists or sub-meshes,
// the optimised form written and read back byte for byte, optimised files
// that do not fit, the collision meshes hit by a ray, and the resource read
// by the resource loader in either form.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/model/core_drawable_model.h"
#include "orvix/engine/character/model/simple_model.h"
#include "orvix/engine/collision_library.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/stream_buffer.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/background_loads.h"
#include "support/capture_appender.h"
#include "support/model_file_writer.h"
#include "support/skin_writer.h"
#include "support/temp_dir.h"
#include "support/written_bytes.h"

namespace orvix::test {
namespace {

using orvix::engine::CoreDrawableModel;
using orvix::engine::RenderDatas;
using orvix::engine::SimpleModel;
using orvix::engine::Skin;
using orvix::kernel::MemoryStreamBuffer;
using namespace orvix::test::model_files;

// The plan goes through the file format and not straight into the model, so the tests build from
// lists as the reader delivers them.
void ReadPlan(const ModelPlan& plan, SimpleModel& model) {
  const std::string bytes = SimpleModelFile(plan);
  MemoryStreamBuffer buffer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(model.load(&buffer));
}

// The file's bytes read through loadFromStream.
bool LoadBytes(CoreDrawableModel& resource, const std::string& bytes) {
  kernel::q5AbstractFS fs;
  kernel::q5File* out = fs.Open("/m.bin", kernel::VFS_OPEN_WRITE);
  if (!bytes.empty()) out->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  fs.Close(out);
  kernel::q5File* in = fs.Open("/m.bin", kernel::VFS_OPEN_READ);
  const bool read = resource.loadFromStream(in);
  fs.Close(in);
  return read;
}

// The resource is not const because a write marks it as optimised, which the round-trip test
// checks.
std::string Optimised(CoreDrawableModel& resource) {
  return WrittenBytes([&](kernel::q5File* file) { EXPECT_TRUE(resource.writeOptimised(file)); });
}

class CoreDrawableBuilds : public ::testing::Test {};

// Two faces have six corners, and the two on the shared diagonal are equal in every list, so four
// vertices remain and the second face uses 0 and 2 again.
TEST_F(CoreDrawableBuilds, AQuadWeldsToFourVertices) {
  SimpleModel model;
  ReadPlan(OneQuadModel(true, true), model);
  CoreDrawableModel resource;
  ASSERT_TRUE(resource.load(model));
  ASSERT_EQ(resource.renderDataCount(), 1u);
  const RenderDatas& data = *resource.renderData(0);
  EXPECT_TRUE(data._indexed);
  EXPECT_EQ(data._primitiveCount, 2u);
  EXPECT_EQ(data._positions.size(), 4u);
  EXPECT_EQ(data._indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(data._normals.size(), 4u);
  ASSERT_EQ(data._texCoords2[1].size(), 4u);
  EXPECT_EQ(data._texCoords2[1][2].x, 0.5f);
  // The flags name just the streams that are filled: positions, normals and two coordinate sets of
  // two components each.
  EXPECT_EQ(data._streamFlags, RenderDatas::kPositionFlag | RenderDatas::kNormalFlag |
                                   RenderDatas::stageBits(0, 2) | RenderDatas::stageBits(1, 2));
  EXPECT_EQ(data._pNode, &resource);
}

TEST_F(CoreDrawableBuilds, WeldingKeepsFirstSeenNumbering) {
  // Every face of the grid has corners of its own; the inner ones weld.
  SimpleModel model;
  ReadPlan(GridModel(8, 4, false), model);
  CoreDrawableModel resource;
  ASSERT_TRUE(resource.load(model));
  const RenderDatas& data = *resource.renderData(0);
  // A grid of 8 by 4 cells has 9 * 5 = 45 distinct points, 8 * 4 * 2 = 64 faces and 64 * 3 = 192
  // corners.
  EXPECT_EQ(data._positions.size(), 9u * 5u);
  EXPECT_EQ(data._primitiveCount, 64u);
  ASSERT_EQ(data._indices.size(), 192u);
  // Vertices are numbered in the order the corners first appear.
  uint16_t next = 0;
  for (uint16_t index : data._indices) {
    ASSERT_LE(index, next);
    if (index == next) ++next;
  }
  // Each index gives back the corner's own position.
  const auto& mesh = model.meshes[0];
  // Corner c belongs to face c / 3 and is its corner c % 3, since faces are written in order,
  // three indices each.
  for (size_t c = 0; c < 192; ++c)
    EXPECT_EQ(data._positions[data._indices[c]], mesh.positions[mesh.faces[c / 3].vertex[c % 3]]);
}

TEST_F(CoreDrawableBuilds, CornersDifferingInTheSecondCoordinateStayApart) {
  ModelPlan plan = OneQuadModel(true, true);
  // Corner 0 of the second face takes another second coordinate.
  plan.meshes[0].texCoords2.push_back({0.25f, 0, 0});
  // The coordinate pushed above is the fifth, so its index is 4. Position, normal and first
  // coordinate of this corner are still those of vertex 0.
  plan.meshes[0].faces[1].texCoord2[0] = 4;
  SimpleModel model;
  ReadPlan(plan, model);
  CoreDrawableModel resource;
  ASSERT_TRUE(resource.load(model));
  EXPECT_EQ(resource.renderData(0)->_positions.size(), 5u);
  // The changed corner becomes vertex 3, the next one still welds to vertex 2, and the last is new
  // and gets 4.
  EXPECT_EQ(resource.renderData(0)->_indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 4}));
}

TEST_F(CoreDrawableBuilds, TheIndexLimitSwitchesToTriangleLists) {
  // 21844 faces in all stay indexed, 21845 become triangle lists, whatever
  // the split into sub-meshes.
  for (uint32_t faces : {21844u, 21845u}) {
    SCOPED_TRACE(faces);
    // For both counts the grid has 10922 cells and thus 21844 faces. The odd count gets its last
    // face from an extra mesh of two faces, cut down to one by the resize.
    ModelPlan plan = GridModel(faces / 2, 1, true);
    if (faces % 2 != 0) plan.meshes.push_back(GridMesh(1, 1, false));
    plan.meshes.back().faces.resize(plan.meshes.back().faces.size() - (faces % 2 != 0 ? 1 : 0));
    SimpleModel model;
    ReadPlan(plan, model);
    ASSERT_EQ(CoreDrawableModel::countFaces(model.meshes), faces);
    CoreDrawableModel resource;
    ASSERT_TRUE(resource.load(model));
    ASSERT_EQ(resource.renderDataCount(), 2u);
    const RenderDatas& first = *resource.renderData(0);
    const bool indexed = faces < CoreDrawableModel::kTriangleListFaces;
    // The faces of the whole model decide and not those of one sub-mesh: neither sub-mesh holds
    // all 21845, yet the first is built as a list.
    EXPECT_EQ(first._indexed, indexed);
    const uint32_t firstFaces = first._primitiveCount;
    EXPECT_EQ(firstFaces + resource.renderData(1)->_primitiveCount, faces);
    if (indexed) {
      EXPECT_EQ(first._indices.size(), 3u * firstFaces);
      EXPECT_LT(first._positions.size(), 65536u);
    } else {
      EXPECT_TRUE(first._indices.empty());
      // Without indices nothing is shared, so each face brings three vertices of its own in every
      // stream.
      EXPECT_EQ(first._positions.size(), 3u * firstFaces);
      EXPECT_EQ(first._texCoords2[0].size(), 3u * firstFaces);
    }
  }
}

TEST_F(CoreDrawableBuilds, FacesOutsideTheirListsOrSubMeshesAreNotDrawn) {
  ModelPlan plan = OneQuadModel(true, true);
  FacePlan stray;
  // This face belongs to no sub-mesh, so the build of sub-mesh 0 passes over it and the log line
  // below does not count it.
  stray.group = 5;  // no skin reference
  plan.meshes[0].faces.push_back(stray);
  FacePlan outside;
  outside.vertex = {0, 1, 4};  // four positions
  plan.meshes[0].faces.push_back(outside);
  FacePlan badTexture;
  badTexture.vertex = {0, 1, 2};
  // The positions are fine, but one corner asks for coordinate 9 of a much shorter list. One bad
  // index in any list drops the whole face.
  badTexture.texCoord1 = {0, 9, 0};
  plan.meshes[0].faces.push_back(badTexture);
  SimpleModel model;
  ReadPlan(plan, model);
  // The mesh is far below the face limit, so a load would never choose the triangle list. Calling
  // the two builders directly puts both through the same bad faces.
  for (bool triangleList : {false, true}) {
    CaptureAppender log;
    RenderDatas data;
    if (triangleList)
      engine::BuildTriangleListSubMesh(model.meshes, 0, data);
    else
      engine::BuildIndexedSubMesh(model.meshes, 0, data);
    EXPECT_EQ(data._primitiveCount, 2u);
    EXPECT_TRUE(log.contains("2 faces of mesh \"quad\" point outside its lists"));
  }
  SimpleModel none;
  ReadPlan(ModelPlan{}, none);
  CoreDrawableModel resource;
  // A model without any sub-mesh is a failed load and not an empty success.
  EXPECT_FALSE(resource.load(none));
  EXPECT_EQ(resource.renderDataCount(), 0u);
}

TEST_F(CoreDrawableBuilds, CollisionMeshesAnswerARay) {
  // The collision library must be running before the first geometry is made, whether the resource
  // makes it or the test.
  ASSERT_TRUE(engine::startCollisionLibrary());
  SimpleModel model;
  ModelPlan plan = GridModel(4, 4, false);
  plan.skinRefs.push_back({"empty", {}});  // a sub-mesh without faces
  ReadPlan(plan, model);
  for (bool triangleList : {false, true}) {
    SCOPED_TRACE(triangleList ? "triangle list" : "indexed");
    CoreDrawableModel resource;
    ASSERT_TRUE(resource.load(model));
    // A grid of 32 faces loads as indexed, so its render data is built again as a triangle list to
    // give the collision build that form as well.
    if (triangleList) engine::BuildTriangleListSubMesh(model.meshes, 0, *resource.renderData(0));
    resource.buildCollisionMeshes();
    // Expected in both rounds: the collision build needs indices, and after it a triangle list is
    // left as indexed data.
    EXPECT_TRUE(resource.renderData(0)->_indexed);
    ASSERT_NE(resource.collisionGeometry(0), nullptr);
    // The sub-mesh without faces gets no geometry, so callers must be ready for null.
    EXPECT_EQ(resource.collisionGeometry(1), nullptr);
    dGeomID ray = dCreateRay(nullptr, 10);
    // The ray starts 5 above the grid and points straight down with length 10. For a ray, the
    // depth of a contact is the distance from its start to the hit, hence 5.
    dGeomRaySet(ray, 1.5, 2.5, 5, 0, 0, -1);
    dContactGeom contact;
    ASSERT_EQ(dCollide(ray, static_cast<dGeomID>(resource.collisionGeometry(0)), 1, &contact,
                       sizeof contact),
              1);
    EXPECT_NEAR(contact.depth, 5.0, 1e-4);
    dGeomRaySet(ray, 5.5, 2.5, 5, 0, 0, -1);  // beside the grid
    EXPECT_EQ(dCollide(ray, static_cast<dGeomID>(resource.collisionGeometry(0)), 1, &contact,
                       sizeof contact),
              0);
    // The ray was made outside any space, so nothing else destroys it.
    dGeomDestroy(ray);
  }
}

// The tangent pass as described: per triangle t = d2.v e1 - d1.v e2 and
// b = t x N of each corner, both normalised, summed over a vertex's
// triangles and normalised again when there are several.
struct Frame {
  // Running sums for one vertex, with `pairs` counting the triangles added. Doubles keep the
  // reference's own rounding well below the 1e-5 allowed in the comparison.
  double t[3] = {};
  double b[3] = {};
  int pairs = 0;
};

void Normalised(double v[3]) {
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // A vector this short has no usable direction and is left as it is. This also keeps a triangle
  // without area, or without any change in v, from dividing by zero.
  if (length < 1e-5) return;
  for (int k = 0; k < 3; ++k) v[k] /= length;
}

// Needs indexed data with normals and a first coordinate set, and reads them without checking.
std::vector<Frame> ReferenceFrames(const RenderDatas& data) {
  std::vector<Frame> frames(data._positions.size());
  auto at = [&](uint16_t i) {
    const auto& p = data._positions[i];
    return std::array<double, 3>{p.x, p.y, p.z};
  };
  for (size_t n = 0; n + 2 < data._indices.size(); n += 3) {
    const uint16_t i0 = data._indices[n], i1 = data._indices[n + 1], i2 = data._indices[n + 2];
    const auto p0 = at(i0), p1 = at(i1), p2 = at(i2);
    const double v1 = data._texCoords2[0][i1].y - data._texCoords2[0][i0].y;
    const double v2 = data._texCoords2[0][i2].y - data._texCoords2[0][i0].y;
    double t[3];
    // Along t the v coordinate changes by v2 * v1 - v1 * v2 = 0, so t points where u alone
    // changes. With edges (1, 0, 0) and (1, 1, 0) and v1 = 0, v2 = 1, t is (1, 0, 0).
    for (int k = 0; k < 3; ++k) t[k] = v2 * (p1[k] - p0[k]) - v1 * (p2[k] - p0[k]);
    for (uint16_t c : {i0, i1, i2}) {
      const auto& nrm = data._normals[c];
      // The cross product t x N uses the normal of this corner, so the corners of one triangle can
      // get different bitangents from the same t. For t = +x and N = +z it gives -y.
      double b[3] = {t[1] * nrm.z - t[2] * nrm.y, t[2] * nrm.x - t[0] * nrm.z,
                     t[0] * nrm.y - t[1] * nrm.x};
      // A copy is normalised, because t is used again at full length for the next corner. Unit
      // vectors give every triangle the same weight, whatever its size.
      double tn[3] = {t[0], t[1], t[2]};
      Normalised(tn);
      Normalised(b);
      for (int k = 0; k < 3; ++k) {
        frames[c].t[k] += tn[k];
        frames[c].b[k] += b[k];
      }
      ++frames[c].pairs;
    }
  }
  for (Frame& frame : frames)
    if (frame.pairs > 1) {
      Normalised(frame.t);
      Normalised(frame.b);
    }
  return frames;
}

TEST_F(CoreDrawableBuilds, TangentFramesMatchTheReference) {
  for (bool secondSet : {false, true}) {
    SCOPED_TRACE(secondSet ? "after the second coordinate set" : "in sets 1 and 2");
    ModelPlan plan;
    plan.meshes = {BarFrame(6, 1.3f)};
    // The pass writes to the first two free coordinate sets. Filling the second set here moves the
    // tangents from set 1 to set 2 and the bitangents from set 2 to set 3.
    if (secondSet) plan.meshes[0].texCoords2 = plan.meshes[0].texCoords1;
    plan.skinRefs = {{"bar", {"bar.skin"}}};
    SimpleModel model;
    ReadPlan(plan, model);
    CoreDrawableModel resource;
    ASSERT_TRUE(resource.load(model));
    RenderDatas& data = *resource.renderData(0);
    EXPECT_FALSE(CoreDrawableModel::hasTangentFrames(data));
    ASSERT_TRUE(CoreDrawableModel::buildTangents(data, true));
    EXPECT_TRUE(CoreDrawableModel::hasTangentFrames(data));
    const int first = secondSet ? 2 : 1;
    EXPECT_EQ(data._texCoordSize[first], 3);
    EXPECT_EQ(data._texCoordSize[first + 1], 3);
    // The mask cuts out the bits of one stage, so the test is for exactly three components there
    // and does not depend on the other streams.
    EXPECT_EQ(data._streamFlags & RenderDatas::stageMask(first), RenderDatas::stageBits(first, 3));
    const std::vector<Frame> want = ReferenceFrames(data);
    ASSERT_EQ(data._texCoords3[first].size(), want.size());
    for (size_t v = 0; v < want.size(); ++v) {
      const auto& t = data._texCoords3[first][v];
      const auto& b = data._texCoords3[first + 1][v];
      EXPECT_NEAR(t.x, want[v].t[0], 1e-5);
      EXPECT_NEAR(t.y, want[v].t[1], 1e-5);
      EXPECT_NEAR(t.z, want[v].t[2], 1e-5);
      EXPECT_NEAR(b.x, want[v].b[0], 1e-5);
      EXPECT_NEAR(b.y, want[v].b[1], 1e-5);
      EXPECT_NEAR(b.z, want[v].b[2], 1e-5);
    }
    // The texture's u runs across the bar along x, and so does the tangent.
    EXPECT_NEAR(data._texCoords3[first][0].x, 1.0, 1e-5);
    // A second pass finds the frames and changes nothing.
    data._texCoords3[first][0] = math::Vector3f(9, 9, 9);
    CoreDrawableModel::buildTangents(data, true);
    EXPECT_EQ(data._texCoords3[first][0], math::Vector3f(9, 9, 9));
  }
}

class CoreDrawableOptimised : public ::testing::Test {};

TEST_F(CoreDrawableOptimised, WrittenFormsReadBackByteForByte) {
  // The plans cover a quad with and without its optional lists, a model split into sub-meshes, and
  // 150 * 75 * 2 = 22500 faces, which is past the limit and so is written as triangle lists.
  for (const ModelPlan& plan : {OneQuadModel(true, true), OneQuadModel(false, false),
                                GridModel(3, 2, true), GridModel(150, 75, false)}) {
    SimpleModel model;
    ReadPlan(plan, model);
    CoreDrawableModel built;
    ASSERT_TRUE(LoadBytes(built, SimpleModelFile(plan)));
    EXPECT_FALSE(built.isOptimised());
    EXPECT_EQ(built.version(), 0u);
    const std::string bytes = Optimised(built);
    // The write itself sets this; the resource was not optimised two lines before.
    EXPECT_TRUE(built.isOptimised());
    // Seven characters and a version of four bytes, low byte first. The length 11 is given because
    // the string holds zero bytes and would otherwise end at the first.
    EXPECT_EQ(bytes.substr(0, 11), std::string("OPT_PGS\x01\0\0\0", 11));
    CoreDrawableModel read;
    ASSERT_TRUE(LoadBytes(read, bytes));
    EXPECT_TRUE(read.isOptimised());
    ASSERT_EQ(read.renderDataCount(), built.renderDataCount());
    for (size_t i = 0; i < read.renderDataCount(); ++i) {
      EXPECT_EQ(read.renderData(i)->_positions, built.renderData(i)->_positions);
      EXPECT_EQ(read.renderData(i)->_indices, built.renderData(i)->_indices);
      EXPECT_EQ(read.renderData(i)->_primitiveCount, built.renderData(i)->_primitiveCount);
      EXPECT_EQ(read.renderData(i)->_streamFlags, built.renderData(i)->_streamFlags);
    }
    math::Vector3f centre, size;
    read.getBox(centre, size);
    EXPECT_EQ(centre, math::Vector3f(plan.boxCentre[0], plan.boxCentre[1], plan.boxCentre[2]));
    EXPECT_EQ(size, math::Vector3f(plan.boxSize[0], plan.boxSize[1], plan.boxSize[2]));
    // Writing what was read must give the same file, so nothing is lost or reordered on the way
    // through the render data.
    EXPECT_EQ(Optimised(read), bytes);
  }
}

TEST_F(CoreDrawableOptimised, TheTestTreeFormReadsAndWritesTheSameBytes) {
  OptimisedStaticPlan plan;
  plan.boxCentre = {1, 2, 3};
  plan.boxSize = {4, 5, 6};
  plan.skinRefs = {{"a", {"a.skin"}}, {"b", {"b1.skin", "/abs/b2.skin"}}};
  OptimisedBlockPlan indexed;
  indexed.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  indexed.indices = {0, 1, 2};
  // The fifth presence mark stands for the indices; the one for positions is set without being
  // asked for.
  indexed.present[4] = true;
  OptimisedBlockPlan full;
  full.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  full.normals.assign(3, Vec3{0, 0, 1});
  full.texCoords1 = {{0, 0}, {1, 0}, {0, 1}};
  full.texCoords2 = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
  full.indices = {0, 2, 1};
  for (bool& p : full.present) p = true;
  plan.blocks = {indexed, full};
  const std::string bytes = OptimisedStaticFile(plan);
  // The presence bytes of a block with positions and indices only.
  const size_t firstBlock = 11 + 24 + 4 + (2 + 2 + 4 + 2 + 7) + (2 + 2 + 4 + 2 + 8 + 2 + 13) + 4;
  EXPECT_EQ(bytes.substr(firstBlock, 5), std::string("\x01\0\0\0\x01", 5));
  CoreDrawableModel read;
  ASSERT_TRUE(LoadBytes(read, bytes));
  ASSERT_EQ(read.renderDataCount(), 2u);
  EXPECT_EQ(read.renderData(0)->_primitiveCount, 1u);
  EXPECT_EQ(read.renderData(1)->_texCoords2[1][1].x, 0.5f);
  // The name is absolute and lies outside any folder set here, so it is kept whole.
  EXPECT_EQ(read.skinRefs()[1].skinNames[1], "/abs/b2.skin");
  EXPECT_EQ(Optimised(read), bytes);

  // Nothing to draw: the header, the box and two zero counts. A render data
  // without primitives leaves out its block and its skin reference.
  OptimisedStaticPlan empty;
  // 11 for tag and version, 24 for the box and 4 for each of the two counts make 43.
  EXPECT_EQ(OptimisedStaticFile(empty).size(), 43u);
  CoreDrawableModel none;
  ASSERT_TRUE(LoadBytes(none, OptimisedStaticFile(empty)));
  EXPECT_EQ(Optimised(none), OptimisedStaticFile(empty));
  read.renderData(0)->_primitiveCount = 0;
  OptimisedStaticPlan second = plan;
  second.skinRefs.erase(second.skinRefs.begin());
  second.blocks.erase(second.blocks.begin());
  EXPECT_EQ(Optimised(read), OptimisedStaticFile(second));
}

TEST_F(CoreDrawableOptimised, RenderDataWithoutPositionsIsNotCounted) {
  // Such a render data had been counted but given no block, so the counts
  // named one block more than the file held.
  OptimisedStaticPlan plan;
  plan.skinRefs = {{"a", {}}, {"b", {}}};
  OptimisedBlockPlan positionsOnly;
  positionsOnly.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  OptimisedBlockPlan indicesOnly;
  indicesOnly.present[0] = false;
  indicesOnly.present[4] = true;
  indicesOnly.indices = {};
  plan.blocks = {indicesOnly, positionsOnly};
  CoreDrawableModel read;
  ASSERT_TRUE(LoadBytes(read, OptimisedStaticFile(plan)));
  // Gives the block a primitive to draw, so that the missing positions are the sole reason left
  // for skipping it.
  read.renderData(0)->_primitiveCount = 1;
  OptimisedStaticPlan written;
  // Both the block and its skin reference go, which keeps the two lists paired by number.
  written.skinRefs = {{"b", {}}};
  written.blocks = {positionsOnly};
  EXPECT_EQ(Optimised(read), OptimisedStaticFile(written));
}

TEST_F(CoreDrawableOptimised, FilesThatDoNotFitAreRefused) {
  OptimisedStaticPlan plan;
  plan.skinRefs = {{"a", {"a.skin"}}};
  OptimisedBlockPlan block;
  block.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  block.indices = {0, 1, 2};
  block.present[4] = true;
  plan.blocks = {block};
  const std::string good = OptimisedStaticFile(plan);
  std::vector<std::string> bad;
  // Every shorter prefix is tried. The cuts start at 11 so that the tag and version stay whole and
  // the bytes are still read as an optimised file.
  for (size_t cut = 11; cut < good.size(); ++cut) bad.push_back(good.substr(0, cut));
  auto patched = [&](size_t at, uint32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + at, &value, 4);
    return bytes;
  };
  // Offset 35 follows the 11 bytes of tag and version and the 24 of the box. The two values are
  // the largest signed 32-bit number and the first one that turns negative when read as signed.
  bad.push_back(patched(35, 0x7fffffffu));  // skin references
  bad.push_back(patched(35, 0x80000000u));
  // The same sum as above for a single reference: the block count sits at 56. The position count
  // follows it after 4 bytes of count and 5 presence marks, at 65.
  const size_t blocks = 35 + 4 + 2 + 2 + 4 + 2 + 7;
  bad.push_back(patched(blocks, 1000000u));
  bad.push_back(patched(blocks + 4 + 5, 0x10000000u));  // positions
  OptimisedStaticPlan outside = plan;
  // Three positions allow the indices 0 to 2.
  outside.blocks[0].indices = {0, 1, 3};
  bad.push_back(OptimisedStaticFile(outside));
  for (const std::string& bytes : bad) {
    SCOPED_TRACE(bytes.size());
    CaptureAppender log;
    CoreDrawableModel read;
    EXPECT_FALSE(LoadBytes(read, bytes));
    // Blocks read before the fault was found must not stay in the resource.
    EXPECT_EQ(read.renderDataCount(), 0u);
    EXPECT_TRUE(log.contains("[CoreDrawable::readOptimised]"));
    EXPECT_TRUE(log.contains("the file is refused"));
  }
}

// With this version tag the skins themselves must follow the blocks. Here the file ends after the
// blocks, so it fails while reading the skins, although the blocks are complete.
TEST_F(CoreDrawableOptimised, TheOldVariantWithoutItsSkinsIsRefused) {
  OptimisedStaticPlan plan;
  std::memcpy(plan.version, "EXT0", 4);
  plan.skinRefs = {{"a", {"a.skin"}}};
  OptimisedBlockPlan block;
  block.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  plan.blocks = {block};
  CaptureAppender log;
  CoreDrawableModel read;
  EXPECT_FALSE(LoadBytes(read, OptimisedStaticFile(plan)));
  EXPECT_FALSE(read.isOptimised());
  EXPECT_TRUE(log.contains("Version Old1. "));
  EXPECT_TRUE(log.contains("[CoreDrawable::readEmbeddedSkins]"));
}

// The resource loader reads both forms from a mounted folder, builds the
// collision meshes by default, and fails a file that is refused.
class CoreDrawableResources : public ::testing::Test {
 protected:
  // The types are registered before the first load because the loader makes the resource from a
  // class name, and the directory is made before it is mounted.
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    engine::InstallCharacterStartHooks();
    engine::registerEngineObjectTypes();
    q5Kernel_CreateDirectory("/models");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/models", orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str()));
  }
  void TearDown() override {
    // Skins asked of a model load in the background; their tasks read the
    // mounted folder, so they end before it goes.
    orvix::test::SettleBackgroundLoads();
    orvix::kernel::q5Resource::clearCache();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/models");
  }
  utils::AutoRef<CoreDrawableModel> load(const std::string& name, const std::string& bytes) {
    std::ofstream(disk_.path() / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The class is registered as "CoreDrawable", not under its C++ name.
    auto resource = orvix::kernel::ResLoader::instance().Load("CoreDrawable", "/models/",
                                                              name.c_str(), true, 0, true);
    return utils::AutoRef<CoreDrawableModel>(dynamic_cast<CoreDrawableModel*>(resource.get()));
  }

  TempDir disk_;
};

// Asking twice for the same slot must give the same object, while another slot of the same
// sub-mesh has its own.
TEST_F(CoreDrawableResources, SkinsAreMadeOncePerSlot) {
  ModelPlan plan = GridModel(1, 1, true);  // "a.skin"; "b.skin", "c.skin"
  auto model = load("skins.sm", SimpleModelFile(plan));
  ASSERT_TRUE(model);
  Skin::Ref b = model->getSkin(nullptr, 1, 0);
  ASSERT_TRUE(b);
  EXPECT_EQ(model->getSkin(nullptr, 1, 0).get(), b.get());
  EXPECT_NE(model->getSkin(nullptr, 1, 1).get(), b.get());
  // Sub-mesh 0 names one skin, so slot 1 is past its end, and there is no sub-mesh 2. Both give an
  // empty reference.
  EXPECT_FALSE(model->getSkin(nullptr, 0, 1));
  EXPECT_FALSE(model->getSkin(nullptr, 2, 0));
}

TEST_F(CoreDrawableResources, TheOldVariantCarriesItsSkins) {
  OptimisedStaticPlan plan;
  std::memcpy(plan.version, "EXT0", 4);
  plan.skinRefs = {{"a", {"a.skin"}}, {"none", {}}};
  OptimisedBlockPlan block;
  block.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  plan.blocks = {block, block};
  std::string bytes = OptimisedStaticFile(plan);
  PutU32(bytes, 77);  // ignored
  // One skin follows for each reference, in the same order, as a name and a body. The second must
  // be present although its reference lists no names, or the reader would run out of bytes.
  for (const char* name : {"old_skin_a", "old_skin_none"}) {
    SkinDescription skin;
    skin.shader = std::string(name) + "_shader";
    PutText(bytes, name);
    bytes += WriteSkinBody(skin);
  }
  CaptureAppender log;
  auto model = load("old.opt", bytes);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  Skin::Ref first = model->getSkin(nullptr, 0, 0);
  ASSERT_TRUE(first);
  // The shader name comes from the skin inside the file. The test never writes an "a.skin" to the
  // folder.
  EXPECT_STREQ(first->getShaderName(), "old_skin_a_shader");
  EXPECT_FALSE(model->getSkin(nullptr, 1, 0)) << "no slot to keep it in";
  EXPECT_TRUE(log.contains("Version Old1. old.opt"));

  // Three bytes less cut into the last skin. That skin would not have been kept, but the file is
  // refused all the same.
  auto cut = load("cut.opt", bytes.substr(0, bytes.size() - 3));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->getState(), orvix::kernel::RES_STATE_FAILED);
}

TEST_F(CoreDrawableResources, TangentsAskedOfALoadedModelAreBuiltByTheLoader) {
  auto& loader = orvix::kernel::ResLoader::instance();
  // With background loading off, the request below is finished when it returns, so the state and
  // the data can be checked at once. The loader is shared by all tests, so the old setting is put
  // back at the end.
  const bool async = loader.setAsyncLoad(false);
  ModelPlan plan = OneQuadModel(true, true);
  auto model = load("quad.sm", SimpleModelFile(plan));
  ASSERT_TRUE(model);
  ASSERT_EQ(model->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  // A copy and not a reference, or the comparison after the request would compare the data with
  // itself.
  const auto positions = model->renderData(0)->_positions;
  model->requestTangents();
  EXPECT_TRUE(model->tangentsRequested());
  EXPECT_EQ(model->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  const RenderDatas& data = *model->renderData(0);
  EXPECT_TRUE(CoreDrawableModel::hasTangentFrames(data));
  EXPECT_EQ(data._positions, positions) << "the data was kept, not read again";
  // The quad's texture runs with x and y: tangent +x, bitangent t x N = -y.
  for (size_t v = 0; v < 4; ++v) {
    // The quad uses both coordinate sets, so the tangents are in set 2 and the bitangents in set
    // 3.
    const auto& t = data._texCoords3[2][v];
    const auto& b = data._texCoords3[3][v];
    EXPECT_NEAR(t.x, 1, 1e-6);
    EXPECT_NEAR(t.y, 0, 1e-6);
    EXPECT_NEAR(t.z, 0, 1e-6);
    EXPECT_NEAR(b.x, 0, 1e-6);
    EXPECT_NEAR(b.y, -1, 1e-6);
    EXPECT_NEAR(b.z, 0, 1e-6);
  }
  loader.setAsyncLoad(async);
}

TEST_F(CoreDrawableResources, BothFormsLoadAndARefusedFileFails) {
  auto simple = load("grid.sm", SimpleModelFile(GridModel(2, 2, false)));
  ASSERT_TRUE(simple);
  EXPECT_EQ(simple->getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_EQ(simple->renderDataCount(), 1u);
  // The test never asks for collision meshes; the load builds them for the raw form and, further
  // down, for the optimised one.
  EXPECT_NE(simple->collisionGeometry(0), nullptr);
  const std::string optimised =
      WrittenBytes([&](kernel::q5File* file) { simple->writeOptimised(file); });
  auto fast = load("grid.opt", optimised);
  ASSERT_TRUE(fast);
  EXPECT_TRUE(fast->isOptimisedForm());
  EXPECT_EQ(fast->renderData(0)->_indices, simple->renderData(0)->_indices);
  EXPECT_NE(fast->collisionGeometry(0), nullptr);

  CaptureAppender log;
  std::string cut = SimpleModelFile(GridModel(2, 2, false));
  cut.resize(cut.size() / 2);
  auto refused = load("cut.sm", cut);
  // The loader hands back a resource even for half a file. The failure shows in its state and in
  // the log, which names the full path.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->getState(), orvix::kernel::RES_STATE_FAILED);
  EXPECT_TRUE(log.contains("/models/cut.sm is refused"));
}

}  // namespace
}  // namespace orvix::test
