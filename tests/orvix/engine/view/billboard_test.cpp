// The billboard group in the visibility pass: the counters each type
// raises and lowers, the billboard mark on batches queued below it, the
// camera-facing matrix they are drawn with, and picking that never hits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/nbillboard.h"
#include "orvix/kernel/attrib_value.h"
#include "pass_group_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Group;
using orvix::engine::Nbillboard;
using orvix::engine::Node;
using orvix::engine::PickQuery;
using orvix::math::Vector3f;

Matrix44f cameraRotationOnly(const Matrix44f& camera) {
  Matrix44f out = camera;
  float* m = out.data();
  m[3] = m[7] = m[11] = 0.0f;
  m[12] = m[13] = m[14] = 0.0f;
  m[15] = 1.0f;
  return out;
}

class BillboardTest : public PassGroupTest {
 protected:
  AutoRef<Nbillboard> billboard(int32_t type, const Matrix44f& local) {
    auto node = transformNode<Nbillboard>("Nbillboard", local);
    if (node) node->setType(type);
    return node;
  }
};

// The camera's rotation at the world matrix's translation: the world's own
// rotation and scale are dropped, and its position is not turned with the
// camera (the rotation acts first).
TEST_F(BillboardTest, BillboardMatrixIsTheCameraRotationAtTheWorldPosition) {
  const Matrix44f cameras[] = {
      Matrix44f(), productOf(translationMatrix(5, 6, 7), rotationMatrix(0.8f, 0, 1, 0)),
      productOf(translationMatrix(-100, 3, 20), rotationMatrix(2.1f, 1, 1, 0))};
  const Matrix44f worlds[] = {translationMatrix(1, 2, 3),
                              productOf(translationMatrix(-4, 0, 9), rotationMatrix(1.0f, 0, 0, 1)),
                              productOf(translationMatrix(10, -2, 0), scaleMatrix(3, 3, 3))};
  for (const Matrix44f& cameraPose : cameras) {
    for (const Matrix44f& world : worlds) {
      const Matrix44f expected =
          productOf(translationMatrix(world.data()[3], world.data()[7], world.data()[11]),
                    cameraRotationOnly(cameraPose));
      EXPECT_TRUE(matricesNear(orvix::engine::billboardMatrix(world, cameraPose), expected));
    }
  }
}

struct BillboardTypeCase {
  int32_t type;
  int32_t counters[3];  // raised while the subtree is collected
  bool marked;          // batches below it carry the billboard mark
};

TEST_F(BillboardTest, EachTypeRaisesItsCountersAndOnlyTheFirstMarksBatches) {
  // clang-format off
  const BillboardTypeCase cases[] = {
      {0,  {1, 1, 1}, true},
      {1,  {1, 0, 0}, true},
      {2,  {0, 1, 0}, false},
      {3,  {0, 0, 1}, false},
      {4,  {0, 0, 0}, false},
      {-1, {0, 0, 0}, false},
  };
  // clang-format on
  for (const BillboardTypeCase& c : cases) {
    const std::string where = "type " + std::to_string(c.type);
    auto node = billboard(c.type, translationMatrix(0, 0, -10));
    collector->_world.identity();
    node->pushTransform(*collector);
    EXPECT_EQ(collector->_billboard, c.counters[0]) << where;
    EXPECT_EQ(collector->_billboard2, c.counters[1]) << where;
    EXPECT_EQ(collector->_billboard3, c.counters[2]) << where;
    // A type changed while the subtree is collected still lowers what the
    // push raised.
    node->setType(c.type == 0 ? 2 : 0);
    node->popTransform(*collector);
    EXPECT_EQ(collector->_billboard + collector->_billboard2 + collector->_billboard3, 0) << where;
    node->setType(c.type);

    auto drawn = leaf();
    node->append(drawn);
    collectFrom(*node, {3, 4, 5}, {0, 0, -10});
    const std::vector<RenderQueueEntry*> batches = queued();
    ASSERT_EQ(batches.size(), 1u) << where;
    EXPECT_EQ((batches[0]->flags & RenderQueueEntry::kFlagBillboard) != 0, c.marked) << where;
    EXPECT_EQ(collector->_billboard + collector->_billboard2 + collector->_billboard3, 0) << where;
    // A marked batch is drawn facing the camera at its own position; an
    // unmarked one keeps its world matrix.
    const Matrix44f drawnWorld = collector->worldFor(*batches[0], true);
    const Matrix44f expected =
        c.marked ? productOf(translationMatrix(0, 0, -10), cameraRotationOnly(collector->_view))
                 : drawn->getWorldMatrix();
    EXPECT_TRUE(matricesNear(drawnWorld, expected)) << where;
  }
}

// Types 0 and 1 draw the same; a turned billboard group's own rotation is
// gone from its batches.
TEST_F(BillboardTest, TypeOneDrawsAsTypeZero) {
  Matrix44f drawnBy[2];
  for (int32_t type : {0, 1}) {
    auto node =
        billboard(type, productOf(translationMatrix(2, 0, -8), rotationMatrix(1.2f, 0, 0, 1)));
    node->append(leaf());
    collectFrom(*node, {-3, 1, 4}, {2, 0, -8});
    ASSERT_EQ(queued().size(), 1u);
    drawnBy[type] = collector->worldFor(*queued()[0], true);
  }
  EXPECT_TRUE(matricesNear(drawnBy[0], drawnBy[1]));
}

// A ray through the child's box hits it below a plain transform group and
// hits neither the billboard group nor its child.
TEST_F(BillboardTest, BillboardsAndTheirChildrenAreNeverPicked) {
  const PickThrough plain = pickThrough("Ntransform");
  EXPECT_TRUE(plain.groupHit);
  EXPECT_TRUE(plain.childHit);
  const PickThrough billboarded = pickThrough("Nbillboard");
  EXPECT_FALSE(billboarded.groupHit);
  EXPECT_FALSE(billboarded.childHit);
}

// "type" through the attribute table, as scene files and scripts set it.
TEST_F(BillboardTest, TypeIsAnAttribute) {
  auto node = create<Nbillboard>("Nbillboard");
  ASSERT_TRUE(node);
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(node.get(), "type", orvix::kernel::AttribValue(int32_t{3})));
  EXPECT_EQ(node->getType(), 3);
}

}  // namespace
}  // namespace orvix::test
