// The billboard image: its quad and box, its skins (a name that gives none
// moves the rest down), the skin chosen by the camera's angle around the
// node wherever the node stands, and the camera-facing matrix it queues.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orvix/engine/nbbimage.h"
#include "orvix/engine/nbillboard.h"
#include "orvix/kernel/attrib_value.h"
#include "orvix/kernel/res_loader.h"
#include "pass_group_fixture.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::Nbbimage;
using orvix::math::Vector3f;

class BbimageTest : public PassGroupTest {
 protected:
  void SetUp() override {
    PassGroupTest::SetUp();
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  }
  void TearDown() override {
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    PassGroupTest::TearDown();
  }
  AutoRef<Nbbimage> image(const std::vector<std::string>& skins) {
    auto node = create<Nbbimage>("Nbbimage");
    EXPECT_TRUE(node);
    node->setSize(attribVec3(2, 4, 0));
    node->setSkins(skins);
    return node;
  }
  bool wasAsync_ = true;
};

struct SkinAngleCase {
  float angle;
  int count;
  int index;
};

TEST_F(BbimageTest, SkinIndexFollowsTheAngleInSteps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // clang-format off
  const SkinAngleCase cases[] = {
      {0.0f, 8, 0}, {0.39f, 8, 0}, {-0.39f, 8, 0}, {0.40f, 8, 1}, {1.17f, 8, 1},
      {1.19f, 8, 2}, {3.1416f, 8, 4}, {5.8f, 8, 7},
      {6.0f, 8, 0},                  // index 8 lies outside the list
      {6.2f, 8, 0}, {nan, 8, 0},
      {2.0f, 1, 0}, {2.0f, 0, -1},
      {1.0f, 4, 1}, {2.4f, 4, 2}, {4.0f, 4, 3},
  };
  // clang-format on
  for (const SkinAngleCase& c : cases)
    EXPECT_EQ(Nbbimage::skinIndexForAngle(c.angle, c.count), c.index)
        << c.angle << " of " << c.count;
}

TEST_F(BbimageTest, ViewAngleTurnsFromPlusXTowardsMinusZ) {
  const Vector3f node{100, 7, 50};
  EXPECT_NEAR(Nbbimage::viewAngle({110, 0, 50}, node), 0.0f, 1e-5f);
  EXPECT_NEAR(Nbbimage::viewAngle({100, 0, 40}, node), 1.5707964f, 1e-5f);
  EXPECT_NEAR(Nbbimage::viewAngle({90, 0, 50}, node), 3.1415927f, 1e-5f);
  EXPECT_NEAR(Nbbimage::viewAngle({100, 0, 60}, node), 6.283f - 1.5707964f, 1e-4f);
}

// Four skins round a node far from the origin: each side of the node shows
// its own skin. Measured round the origin, all four places would show the
// same one.
TEST_F(BbimageTest, SkinIsChosenByTheCameraAngleAroundTheNode) {
  auto node = image({"east.skin", "north.skin", "west.skin", "south.skin"});
  ASSERT_TRUE(node->load(nullptr, nullptr));
  ASSERT_EQ(node->skins().size(), 4u);
  const Vector3f at{100, 0, 50};
  const struct {
    Vector3f offset;
    size_t skin;
  } sides[] = {{{10, 2, 0}, 0}, {{0, 2, -10}, 1}, {{-10, 2, 0}, 2}, {{0, 2, 10}, 3}};
  for (const auto& side : sides) {
    RecordingCollector recording;
    recording._world = translationMatrix(at.x, at.y, at.z);
    recording.camera.setLookAt({at.x + side.offset.x, side.offset.y, at.z + side.offset.z}, at,
                               {0, 1, 0});
    node->collectRenderDatas(nullptr, &recording);
    ASSERT_EQ(recording.batches.size(), 1u);
    EXPECT_EQ(recording.batches[0].skinName, node->skins()[side.skin]->GetObjectName())
        << "side " << side.skin;
    // Faced to the camera at the node's position.
    const Matrix44f expected = orvix::engine::billboardMatrix(
        recording._world, matrixFrom(recording.camera.getViewMatrix()));
    EXPECT_TRUE(matricesNear(recording.batches[0].world, expected));
    expectTranslation(recording.batches[0].world, at);
  }
}

// A name that gives no skin is left out and the rest move down; no skins
// draw nothing.
TEST_F(BbimageTest, SkinsWithoutAFileMoveTheRestDownAndNoSkinsDrawNothing) {
  auto node = image({"first.skin", "", "third.skin"});
  ASSERT_TRUE(node->load(nullptr, nullptr));
  ASSERT_EQ(node->skins().size(), 2u);
  EXPECT_NE(std::string(node->skins()[1]->GetObjectName()).find("third"), std::string::npos);

  auto bare = image({});
  RecordingCollector recording;
  bare->collectRenderDatas(nullptr, &recording);
  EXPECT_TRUE(recording.batches.empty());
  // Assigning the names again reloads them at the next load.
  bare->setSkins({"late.skin"});
  bare->collectRenderDatas(nullptr, &recording);
  EXPECT_EQ(recording.batches.size(), 1u);
}

// Two triangles (c0, c1, c2) and (c2, c3, c0) round the relative position,
// normals +z, texture coordinates inset by 0.01; rebuilt after a change.
TEST_F(BbimageTest, QuadAndBoxFollowSizeAndRelativePosition) {
  auto node = image({});
  node->setRelativePosition(attribVec3(1, 0, 3));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  const std::vector<Vector3f> expected = {{0, -2, 3}, {2, -2, 3}, {2, 2, 3},
                                          {2, 2, 3},  {0, 2, 3},  {0, -2, 3}};
  ASSERT_EQ(node->_positions.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(node->_positions[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(node->_positions[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(node->_positions[i].z, expected[i].z) << i;
    EXPECT_FLOAT_EQ(node->_normals[i].z, 1.0f);
  }
  ASSERT_EQ(node->_texCoords2[0].size(), 6u);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][0].x, 0.01f);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][0].y, 0.99f);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][2].x, 0.99f);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][2].y, 0.01f);
  EXPECT_EQ(node->_primitiveCount, 2u);

  ++orvix::glrender::g_FrameTick;
  const orvix::engine::Box& box = node->getBoundingBox(true);
  EXPECT_FLOAT_EQ(box.center[0], 1.0f);
  EXPECT_FLOAT_EQ(box.center[2], 3.0f);
  EXPECT_FLOAT_EQ(box.extent[0], 1.0f);
  EXPECT_FLOAT_EQ(box.extent[1], 2.0f);
  EXPECT_FLOAT_EQ(box.extent[2], 1.0f);

  // "Size" through the attribute table rebuilds the quad at the next load.
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(node.get(), "Size",
                                       orvix::kernel::AttribValue(attribVec3(4, 4, 9))));
  ASSERT_TRUE(node->load(nullptr, nullptr));
  EXPECT_FLOAT_EQ(node->_positions[1].x, 3.0f);
  ++orvix::glrender::g_FrameTick;
  EXPECT_FLOAT_EQ(node->getBoundingBox(true).extent[1], 2.0f);
}

TEST_F(BbimageTest, GetMatricesFacesTheCameraAtTheNodesPosition) {
  auto parent = transformNode<orvix::engine::Ntransform>("Ntransform", translationMatrix(5, 1, -7));
  auto node = image({});
  parent->append(node);
  camera.setLookAt({0, 3, 0}, {5, 1, -7}, {0, 1, 0});
  collector->_projection = scaleMatrix(2, 2, 2);
  Matrix44f out[2];
  node->getMatrices(out, *collector);
  EXPECT_TRUE(matricesNear(
      out[0],
      orvix::engine::billboardMatrix(node->getWorldMatrix(), matrixFrom(camera.getViewMatrix()))));
  expectTranslation(out[0], {5, 1, -7});
  EXPECT_TRUE(matricesNear(out[1], collector->_projection));
}

}  // namespace
}  // namespace orvix::test
