// The constant-position and 3D interface groups in the visibility pass:
// batches below an Nconstpos are drawn at the eye plus their offset from
// any camera position, never culled, picked or given a collision space;
// an Nhud3d's children are drawn in the main pass only, past the frustum
// and its own Show switch, and its box is unbounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/nconstpos.h"
#include "orvix/engine/nhud3d.h"
#include "pass_group_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::Group;
using orvix::engine::Nconstpos;
using orvix::engine::Nhud3d;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::engine::PickQuery;
using orvix::math::Vector3f;

void expectPlacedAt(const Vector3f& actual, const Vector3f& expected, const std::string& where) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << where;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << where;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << where;
}

// Camera positions far beyond a drawable's reach of 0.5.
constexpr float kShortReach = 0.5f;

using ConstPosHudTest = PassGroupTest;

TEST_F(ConstPosHudTest, BothClassesAreMadeByNameThroughTheFactory) {
  AutoRef<Nconstpos> sky(q5Kernel_CreateObject("Nconstpos"));
  AutoRef<Nhud3d> hud(q5Kernel_CreateObject("Nhud3d"));
  EXPECT_TRUE(sky);
  EXPECT_TRUE(hud);
}

struct SkyCase {
  const char* label;
  Matrix44f parent;  // the Nconstpos's parent
  Matrix44f local;   // the Nconstpos's own matrix
  Vector3f offset;   // where the child at (0, 0, 10) lands, relative to the eye
};

// Whatever the camera, a child at local (0, 0, 10) of a constant-position
// group is drawn at the eye plus its offset: the parent's translation never
// reaches it, its rotation does. Every camera position below is far beyond
// the child's cull distance, and two of them look away from it.
TEST_F(ConstPosHudTest, ConstPosChildIsDrawnAtTheEyePlusItsOffsetFromAnyCamera) {
  const float quarter = 1.5707964f;
  const SkyCase cases[] = {
      {"parent moved", translationMatrix(100, 0, 0), Matrix44f(), {0, 0, 10}},
      {"parent moved and turned",
       productOf(translationMatrix(100, 0, 0), rotationMatrix(quarter, 0, 1, 0)),
       Matrix44f(),
       {10, 0, 0}},
      {"parent scaled",
       productOf(translationMatrix(-40, 5, 2), scaleMatrix(2, 2, 2)),
       Matrix44f(),
       {0, 0, 20}},
  };
  const Vector3f eyes[] = {{0, 0, 0}, {500, 20, -300}, {-1000, 0, 1000}};
  const Vector3f directions[] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}};
  for (const SkyCase& c : cases) {
    auto parent = transformNode<Ntransform>("Ntransform", c.parent);
    auto sky = transformNode<Nconstpos>("Nconstpos", c.local);
    auto child = transformNode<Ntransform>("Ntransform", translationMatrix(0, 0, 10));
    auto drawn = leaf(kShortReach);
    parent->append(sky);
    sky->append(child);
    child->append(drawn);
    for (const Vector3f& eye : eyes) {
      for (const Vector3f& direction : directions) {
        const std::string where = std::string(c.label) + " eye " + std::to_string(eye.x) + "," +
                                  std::to_string(eye.z) + " looking " +
                                  std::to_string(direction.x) + "," + std::to_string(direction.z);
        collectFrom(*parent, eye, {eye.x + direction.x, eye.y + direction.y, eye.z + direction.z});
        const std::vector<RenderQueueEntry*> batches = queued();
        ASSERT_EQ(batches.size(), 1u) << where;
        EXPECT_TRUE(batches[0]->flags & RenderQueueEntry::kFlagCameraRelative) << where;
        expectPlacedAt(translationOf(collector->worldFor(*batches[0], true)),
                       {eye.x + c.offset.x, eye.y + c.offset.y, eye.z + c.offset.z}, where);
        EXPECT_EQ(drawn->constantPositionSeen, 1) << where;
        EXPECT_EQ(collector->_cameraRelative, 0) << where;
      }
    }
  }
}

// setMatrices keeps the node's own translation, turned by the parent; the
// collector's current transform below it has no translation at all.
TEST_F(ConstPosHudTest, ConstPosMatricesDropTheParentsTranslationOnly) {
  const Matrix44f turn = rotationMatrix(1.5707964f, 0, 1, 0);
  auto parent =
      transformNode<Ntransform>("Ntransform", productOf(translationMatrix(7, 8, 9), turn));
  auto sky = transformNode<Nconstpos>("Nconstpos", translationMatrix(0, 0, 3));
  parent->append(sky);
  expectPlacedAt(translationOf(sky->getWorldMatrix()), {3, 0, 0}, "own translation turned");
  expectPlacedAt(translationOf(sky->parentRotation()), {0, 0, 0}, "parent rotation");
  EXPECT_NEAR(sky->parentRotation().data()[2], turn.data()[2], 1e-6f);

  // Moving the parent later moves nothing below the node.
  parent->setMatrix(productOf(translationMatrix(-50, 0, 0), turn).data());
  expectPlacedAt(translationOf(sky->getWorldMatrix()), {3, 0, 0}, "after the parent moved");

  collector->_world = translationMatrix(1, 2, 3);
  sky->pushTransform(*collector);
  EXPECT_EQ(collector->_cameraRelative, 1);
  expectPlacedAt(translationOf(collector->_world), {0, 0, 0}, "pushed");
  sky->popTransform(*collector);
  EXPECT_EQ(collector->_cameraRelative, 0);
  expectPlacedAt(translationOf(collector->_world), {1, 2, 3}, "popped");
}

// Nested constant-position groups raise the counter to their depth, and the
// pass leaves it at 0.
TEST_F(ConstPosHudTest, NestedConstPosGroupsCountTheirDepth) {
  auto outer = transformNode<Nconstpos>("Nconstpos", Matrix44f());
  auto inner = transformNode<Nconstpos>("Nconstpos", Matrix44f());
  auto shallow = leaf();
  auto deep = leaf();
  outer->append(shallow);
  outer->append(inner);
  inner->append(deep);
  collectFrom(*outer, {0, 0, 0}, {0, 0, -1});
  EXPECT_EQ(shallow->constantPositionSeen, 1);
  EXPECT_EQ(deep->constantPositionSeen, 2);
  EXPECT_EQ(collector->_cameraRelative, 0);
  EXPECT_EQ(queued().size(), 2u);
}

// A ray straight through the child's box finds it below a plain transform
// node and finds nothing below a constant-position one; no collision space
// reaches the subtree through the node.
TEST_F(ConstPosHudTest, ConstPosSubtreeIsNeverPickedAndHasNoCollisionSpace) {
  const PickThrough plain = pickThrough("Ntransform");
  EXPECT_TRUE(plain.groupHit);
  EXPECT_TRUE(plain.childHit);
  EXPECT_TRUE(plain.childHasSpace);
  const PickThrough constant = pickThrough("Nconstpos");
  EXPECT_FALSE(constant.groupHit);
  EXPECT_FALSE(constant.childHit);
  EXPECT_FALSE(constant.childHasSpace);
}

struct HudCase {
  const char* label;
  uint32_t layerMask;  // the collector's render flags
  int32_t hudShow;     // the Nhud3d's own Show
  int32_t childShow;   // the child's own Show
  uint32_t cullFlags;  // the collector's culling word before the pass
  bool drawn;
};

// The child of an Nhud3d lies behind the camera, far outside the frustum.
TEST_F(ConstPosHudTest, Hud3dDrawsOnlyInTheMainPassAndPastTheFrustum) {
  // clang-format off
  const HudCase cases[] = {
      {"main pass",                 0, 1, 1, 0, true},
      {"main pass, hud hidden",     0, 0, 1, 0, true},
      {"main pass, own frustum",    0, 1, 1, RenderCollector::kCullOwnFrustum, true},
      {"main pass, child hidden",   0, 1, 0, 0, false},
      {"shadow pass",               4, 1, 1, 0, false},
      {"reflection pass",           1, 1, 1, 0, false},
  };
  // clang-format on
  for (const HudCase& c : cases) {
    auto root = create<Group>("Group");
    auto hud = transformNode<Nhud3d>("Nhud3d", translationMatrix(0, 0, 50));
    auto drawn = leaf();
    drawn->testBox.center[2] = 100.0f;  // behind the camera
    // Visited by reflection, refraction and shadow passes alike.
    drawn->setAttribReflection(1);
    drawn->setAttribRefraction(1);
    drawn->setAttribCastShadow(1);
    hud->setShow(c.hudShow);
    drawn->setShow(c.childShow);
    root->append(hud);
    hud->append(drawn);
    ++orvix::glrender::g_FrameTick;
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    collector->reset();
    collector->_layerMask = c.layerMask;
    collector->_cullFlags = c.cullFlags;
    collector->_frustum = camera.getFrustum();
    root->cullAndCollect(device, collector.get());
    EXPECT_EQ(queued().size(), c.drawn ? 1u : 0u) << c.label;
    if (c.drawn) {
      EXPECT_TRUE(drawn->cullFlagsSeen & RenderCollector::kCullNoFrustum) << c.label;
      // The node is not pushed: its child keeps the enclosing transform.
      expectPlacedAt(translationOf(collector->_world), {0, 0, 0}, c.label);
    }
    EXPECT_EQ(collector->_cullFlags, c.cullFlags) << c.label;
  }
}

// The same child under a plain transform node is culled: the frustum test
// is what the Nhud3d switches off.
TEST_F(ConstPosHudTest, TheSameChildUnderAPlainTransformIsCulled) {
  auto root = create<Group>("Group");
  auto plain = transformNode<Ntransform>("Ntransform", Matrix44f());
  auto drawn = leaf();
  root->append(plain);
  plain->append(drawn);
  drawn->testBox.center[2] = 100.0f;
  collectFrom(*root, {0, 0, 0}, {0, 0, -1});
  EXPECT_EQ(queued().size(), 0u);
  EXPECT_EQ(drawn->visits, 0);
}

// Centre 0 and half-size 1e20 on every axis, whatever the node's matrix
// and children, in its own space and in its parent's.
TEST_F(ConstPosHudTest, Hud3dBoxIsUnboundedWhateverItsMatrixAndChildren) {
  const Matrix44f placements[] = {Matrix44f(), translationMatrix(300, -20, 5),
                                  productOf(rotationMatrix(0.7f, 1, 1, 0), scaleMatrix(3, 3, 3))};
  for (const Matrix44f& placement : placements) {
    auto root = create<Group>("Group");
    auto hud = transformNode<Nhud3d>("Nhud3d", placement);
    auto child = leaf();
    child->testBox.center[0] = 1000.0f;
    root->append(hud);
    hud->append(child);
    ++orvix::glrender::g_FrameTick;
    for (const Box* box : {&hud->getBoundingBox(true), &hud->getParentSpaceBox(true)}) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(box->center[axis], 0.0f);
        EXPECT_EQ(box->extent[axis], Nhud3d::kUnboundedExtent);
      }
    }
    const Box& rootBox = root->getBoundingBox(true);
    EXPECT_GE(rootBox.extent[0], Nhud3d::kUnboundedExtent);
  }
}

// The node's own transform step, which its pass does not use: the main
// camera's pose while pushed, the saved transform after.
TEST_F(ConstPosHudTest, Hud3dPushPutsTheCameraPoseInPlace) {
  auto hud = transformNode<Nhud3d>("Nhud3d", Matrix44f());
  camera.setLookAt({4, 5, 6}, {4, 5, 0}, {0, 1, 0});
  collector->_world = translationMatrix(1, 2, 3);
  hud->pushTransform(*collector);
  expectPlacedAt(translationOf(collector->_world), {4, 5, 6}, "pushed");
  hud->popTransform(*collector);
  expectPlacedAt(translationOf(collector->_world), {1, 2, 3}, "popped");
}

}  // namespace
}  // namespace orvix::test
