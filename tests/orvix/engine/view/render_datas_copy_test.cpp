// Copies that build their own arrays, the live set with its dump, and the
// shared unit box and screen quad.
#include <algorithm>

#include "orvix/engine/group.h"
#include "render_datas_fixture.h"
#include "support/scene_test_nodes.h"

namespace orvix::test {
namespace {

using CopyTest = RenderDatasTest;
using Calls = std::vector<std::string>;

TEST_F(CopyTest, ACopyMakesItsOwnArraysAtItsFirstUpdate) {
  RenderDatas source;
  fillQuad(source);
  source._usage = 1;
  source._screenSpace = true;
  source.setBoundingBox(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
  // Gives the source arrays i1 and v2 to v4 and leaves its streams clean, so null pointers and
  // dirty marks in the copy must come from the copy constructor.
  source.update(device);
  const int32_t live = RenderDatas::liveCount();
  RenderDatas copy(source);
  EXPECT_EQ(RenderDatas::liveCount(), live + 1);
  EXPECT_EQ(copy._positionArray, nullptr);
  EXPECT_EQ(copy._indexArray, nullptr);
  // Without these marks the copy's first update would have no reason to write its data into the
  // new arrays.
  EXPECT_TRUE(copy._positionDirty && copy._indexDirty && copy._colorDirty);
  EXPECT_TRUE(copy._texCoordDirty[0]);
  EXPECT_EQ(copy._positions.size(), 4u);
  EXPECT_EQ(copy._streamFlags, source._streamFlags);
  EXPECT_TRUE(copy._screenSpace);
  EXPECT_FLOAT_EQ(copy._boxCenter.z, 3.0f);
  take();
  copy.update(device);
  // Numbering goes on after the source's four arrays. The byte counts are 6 × 2 for indices, 4 ×
  // 12 for positions, 4 × 4 for colours and 4 × 8 for coordinates; the usage of 1 was copied too.
  EXPECT_EQ(take(), (Calls{"AllocIndexArray 1 6 -> i5", "UpdateData i5 12",
                           "AllocVertexArray 0x1 1 4 -> v6", "UpdateData v6 48",
                           "AllocVertexArray 0x4 1 4 -> v7", "UpdateData v7 16",
                           "AllocVertexArray 0x80000000 1 4 -> v8", "UpdateData v8 32"}));
  EXPECT_NE(copy._positionArray, source._positionArray);
}

TEST_F(CopyTest, AssignmentGivesBackTheTargetsArraysFirst) {
  RenderDatas source;
  fillQuad(source);
  source.update(device);
  RenderDatas target;
  target.addPositions(nullptr, 3);
  target._streamFlags = RenderDatas::kPositionFlag;
  target.update(device);  // v5
  take();
  target = source;
  // Just the target's own array goes back. The source keeps i1 and v2 to v4, and the target makes
  // nothing new until it is updated.
  EXPECT_EQ(take(), (Calls{"FreeVertexArray v5"}));
  EXPECT_EQ(target._positionArray, nullptr);
  EXPECT_EQ(target._indices.size(), 6u);
  // Assigning an object to itself must leave the data alone: clearing the target before copying
  // would lose the six indices.
  const RenderDatas& same = target;
  target = same;
  EXPECT_EQ(target._indices.size(), 6u);
  // Arrays of many render data kept by value stay apart.
  std::vector<RenderDatas> many(3, source);
  for (RenderDatas& one : many) one.update(device);
  // The source holds three vertex arrays (positions, colours, coordinates) and so does each of the
  // three copies, 12 in total. The target adds none, as its v5 was freed and it was not updated
  // again.
  EXPECT_EQ(device->liveVertexArrays().size(), 3u + 3u * 3u);
}

TEST_F(CopyTest, TheDumpCountsEveryLiveRenderData) {
  registerSceneTestClasses();
  // A node class with a "file" attribute, and one without.
  auto node = orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Ntst", "rock"));
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node.get(), "file", orvix::kernel::AttribValue("a.xml")));
  auto probe = orvix::utils::AutoRef<orvix::engine::Node>(q5Kernel_CreateObject("Node", "pebble"));
  // Three owners are covered: no node, a node with a file attribute and a node without one. Each
  // gives a line of another form.
  RenderDatas plain;
  plain.addPositions(nullptr, 3);
  // Indices count towards the memory: 3 × 12 bytes of positions and 6 × 2 of indices make the 48
  // expected below.
  plain._indices.assign(6, 0);
  RenderDatas skinned;
  // Skinned vertices give the vertex count of 2 in the dump line, since this batch has no plain
  // positions.
  skinned._weightedVertices.resize(2);
  skinned.addNormals(nullptr, 2);
  skinned.addTexCoords(0, nullptr, 2);
  skinned._texCoords3[1].resize(2);
  skinned._pNode = node.get();
  RenderDatas owned;
  owned._pNode = probe.get();
  log.clear();
  RenderDatas::dumpRenderDatas(false);
  // Without details the dump is a single count line. It is compared with liveCount and not with 3,
  // so render data alive elsewhere do not matter.
  EXPECT_EQ(log.messages(), (Calls{"RenderDatas::renderdatas count=" +
                                   std::to_string(RenderDatas::liveCount()) + ".\r\n"}));
  log.clear();
  RenderDatas::dumpRenderDatas(true);
  const Calls lines = log.messages();
  // One line for each live render data, plus the count line before them and the memory total after
  // them.
  ASSERT_EQ(lines.size(), static_cast<size_t>(RenderDatas::liveCount()) + 2);
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Lines are matched whole, including the ending: the form with a file has no full stop after the
  // memory figure, the other two have one.
  EXPECT_TRUE(has("RenderDatas::_pNode = NULL, vertexcount=3, memuse=48.\r\n"));
  // 28 × 2 skinned, 12 × 2 normals, 8 × 2 and 12 × 2 coordinates.
  EXPECT_TRUE(
      has("RenderDatas::_pNode class[Ntst].name[rock].file[a.xml], vertexcount=2, "
          "memuse=120\r\n"));
  EXPECT_TRUE(
      has("RenderDatas::_pNode class[Node].name[pebble], vertexcount=0, "
          "memuse=0.\r\n"));
  // Compares the start alone, because the total also depends on render data that this test did not
  // make.
  EXPECT_EQ(lines.back().rfind("RenderDatas::renderdatas memory used ", 0), 0u);
}

TEST_F(CopyTest, TheLiveCountFollowsConstructionAndDestruction) {
  const int32_t before = RenderDatas::liveCount();
  {
    RenderDatas a;
    RenderDatas b(a);
    RenderDatas c;
    // Assignment works on an object that is already counted, so the count stays at three more than
    // before.
    c = a;
    EXPECT_EQ(RenderDatas::liveCount(), before + 3);
  }
  EXPECT_EQ(RenderDatas::liveCount(), before);
}

TEST_F(CopyTest, TheUnitBoxIsBuiltOnceUntilReleased) {
  RenderDatas* box = orvix::engine::getUnitBoxRenderDatas(device);
  EXPECT_EQ(box->_positions.size(), 8u);
  // Six faces of two triangles each take 12 × 3 = 36 indices into the eight shared corners.
  EXPECT_EQ(box->_indices.size(), 36u);
  EXPECT_EQ(box->_streamFlags, RenderDatas::kPositionFlag);
  EXPECT_TRUE(box->_indexed);
  EXPECT_EQ(box->_drawPrimitiveCount, 12u);
  EXPECT_EQ(box->_drawPrimitiveType, orvix::glrender::PRIMITIVE_TRIANGLES);
  Vector3f center;
  Vector3f half;
  box->getBoundingBox(center, half);
  EXPECT_FLOAT_EQ(half.x, 0.5f);
  EXPECT_FLOAT_EQ(center.y, 0.0f);
  // Every corner is used, and every triangle faces outwards (its normal
  // points away from the centre).
  for (uint16_t corner = 0; corner < 8; ++corner)
    EXPECT_NE(std::count(box->_indices.begin(), box->_indices.end(), corner), 0);
  for (size_t t = 0; t < 36; t += 3) {
    const Vector3f& a = box->_positions[box->_indices[t]];
    const Vector3f& b = box->_positions[box->_indices[t + 1]];
    const Vector3f& c = box->_positions[box->_indices[t + 2]];
    // The cross product of two edges gives the normal, and its dot product with the sum of the
    // corners must be positive, as the box is centred on the origin. On the face x = 0.5 the sum
    // has x = 1.5 and an outward normal is (1, 0, 0), giving 1.5.
    const float u[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
    const float v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                        u[0] * v[1] - u[1] * v[0]};
    EXPECT_GT(n[0] * (a.x + b.x + c.x) + n[1] * (a.y + b.y + c.y) + n[2] * (a.z + b.z + c.z), 0)
        << "triangle " << t / 3;
  }
  take();
  EXPECT_EQ(orvix::engine::getUnitBoxRenderDatas(device), box);
  EXPECT_EQ(take(), Calls{});
  // Gives the arrays back and empties the shared box, but the object itself stays, so the pointer
  // may still be read below.
  orvix::engine::releaseSharedRenderDatas();
  EXPECT_EQ(take(), (Calls{"FreeIndexArray i1", "FreeVertexArray v2"}));
  EXPECT_EQ(box->_primitiveCount, 0u);
  // The next request fills and uploads the box again under new array names: 36 × 2 = 72 index
  // bytes and 8 × 12 = 96 position bytes.
  orvix::engine::getUnitBoxRenderDatas(device);
  EXPECT_EQ(take(), (Calls{"AllocIndexArray 0 36 -> i3", "UpdateData i3 72",
                           "AllocVertexArray 0x1 0 8 -> v4", "UpdateData v4 96"}));
}

TEST_F(CopyTest, TheScreenQuadIsAFanAtTheFarEnd) {
  RenderDatas* quad = orvix::engine::getScreenQuadRenderDatas(device);
  ASSERT_EQ(quad->_positions.size(), 4u);
  // The corners run around the edge, top left, bottom left, bottom right, top right, so that a fan
  // from the first one forms triangles 0-1-2 and 0-2-3 and covers the quad without indices.
  const float expected[4][3] = {{-0.5f, 0.5f, 0.9999f},
                                {-0.5f, -0.5f, 0.9999f},
                                {0.5f, -0.5f, 0.9999f},
                                {0.5f, 0.5f, 0.9999f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(quad->_positions[i].x, expected[i][0]);
    EXPECT_FLOAT_EQ(quad->_positions[i].y, expected[i][1]);
    EXPECT_FLOAT_EQ(quad->_positions[i].z, expected[i][2]);
  }
  EXPECT_FALSE(quad->_indexed);
  EXPECT_EQ(quad->_drawPrimitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_FAN);
  EXPECT_EQ(quad->_drawPrimitiveCount, 2u);
  take();
  quad->render(device);
  // Four is the fan type and two the triangle count. The tick at the end depends on when the
  // shared quad was made, so just the start is compared.
  EXPECT_EQ(take().back().rfind("RenderStreams 4 2 at ", 0), 0u);
  EXPECT_NE(orvix::engine::getUnitBoxRenderDatas(device), quad);
}

}  // namespace
}  // namespace orvix::test
