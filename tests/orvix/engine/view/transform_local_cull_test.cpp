// Culling in a transform node's space: the frustum planes carried into the
// node's space, and a camera seen from there, give the answer the box test
// gives in world space, for translated, turned, scaled and nested nodes.
#include <gtest/gtest.h>

#include "orvix/engine/camera_base.h"
#include "orvix/engine/frustum.h"
#include "orvix/engine/ntransform.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::CameraBase;
using orvix::engine::Frustum;
using orvix::engine::FrustumPlane;
using orvix::engine::Ntransform;
using orvix::engine::testBoxAgainstFrustum;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::math::Vector4f;

const float kQuarterTurn = 1.5707963f;

int cullAnswer(const Box& box, Frustum& frustum) {
  float low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = box.minimum(axis);
    high[axis] = box.maximum(axis);
  }
  return testBoxAgainstFrustum(low, high, frustum);
}

// What the visibility pass does on entering a node: every plane of the
// frustum it holds moves into the node's space.
void carryFrustum(const Ntransform& node, Frustum& frustum) {
  for (FrustumPlane& plane : frustum.planes) {
    const Vector4f local = node.planeToLocal(Vector4f(plane.a, plane.b, plane.c, plane.d));
    plane.a = local.x;
    plane.b = local.y;
    plane.c = local.z;
    plane.d = local.w;
    plane.signsDirty = true;
  }
}

CameraBase cameraAt(const Vector3f& eye, const Vector3f& target) {
  CameraBase camera;
  camera.setPerspective(1.0471976f, 1.0f, 1.0f, 100.0f);
  camera.setLookAt(eye, target, Vector3f(0, 1, 0));
  return camera;
}

struct LocalCullCase {
  const char* label;
  Matrix44f outer;  // local matrix of the outer node
  Matrix44f inner;  // local matrix of the inner node, below the outer one
  Vector3f eye, target;
  int expected;  // 0 inside, 1 outside, 2 crossing
};

// Every node's box is the unit box at its origin; only turns by quarter
// turns, scales and moves, so the world box is exact.
std::vector<LocalCullCase> localCullCases() {
  const Vector3f origin(0, 0, 0), ahead(0, 0, -1);
  const Matrix44f none;
  return {
      {"moved in front", translationMatrix(0, 0, -10), none, origin, ahead, 0},
      {"moved behind", translationMatrix(0, 0, 10), none, origin, ahead, 1},
      {"moved by 100 on x", translationMatrix(100, 0, 0), none, origin, ahead, 1},
      {"moved by 100 on x, camera beside it", translationMatrix(100, 0, 0), none,
       Vector3f(100, 0, 20), Vector3f(100, 0, 0), 0},
      {"turned into view", rotationMatrix(kQuarterTurn, 0, 1, 0), translationMatrix(10, 0, 0),
       origin, ahead, 0},
      {"turned out of view", rotationMatrix(-kQuarterTurn, 0, 1, 0), translationMatrix(10, 0, 0),
       origin, ahead, 1},
      {"scaled up far ahead", productOf(translationMatrix(0, 0, -50), scaleMatrix(10, 10, 10)),
       none, origin, ahead, 0},
      {"scaled down beside the view",
       productOf(translationMatrix(30, 0, -20), scaleMatrix(0.1f, 0.1f, 0.1f)), none, origin, ahead,
       1},
      {"scaled, turned and nested",
       productOf(translationMatrix(0, 0, -20), rotationMatrix(kQuarterTurn, 0, 1, 0)),
       productOf(translationMatrix(0, 0, 5), scaleMatrix(2, 2, 2)), origin, ahead, 0},
      {"nested far to the side",
       productOf(translationMatrix(0, 0, -20), rotationMatrix(kQuarterTurn, 0, 1, 0)),
       translationMatrix(0, 0, 30), origin, ahead, 1},
      {"across the far plane", translationMatrix(0, 0, -100), none, origin, ahead, 2},
      {"across the side plane", translationMatrix(5.8f, 0, -10), none, origin, ahead, 2},
  };
}

TEST(TransformLocalCull, CarriedPlanesAndLocalCamerasAgreeWithWorldSpace) {
  for (const LocalCullCase& c : localCullCases()) {
    SCOPED_TRACE(c.label);
    Ntransform outer, inner;
    outer.setMatrix(c.outer.data());
    inner.setMatrix(c.inner.data());
    outer.setMatrices(Matrix44f(), Matrix44f(), false);
    inner.setMatrices(outer.getWorldMatrix(), outer.getInverseWorldMatrix(), false);
    Box unit;
    unit.extent[0] = unit.extent[1] = unit.extent[2] = 1.0f;

    CameraBase camera = cameraAt(c.eye, c.target);
    Frustum world = camera.getFrustum();
    EXPECT_EQ(cullAnswer(unit.transformed(inner.getWorldMatrix()), world), c.expected);

    Frustum carried = camera.getFrustum();
    carryFrustum(outer, carried);
    carryFrustum(inner, carried);
    EXPECT_EQ(cullAnswer(unit, carried), c.expected);

    CameraBase local = camera;
    Matrix44f cameraToWorld = matrixFrom(camera.getViewMatrix());
    local.setViewMatrix(inner.localCameraToWorld(cameraToWorld, false).data());
    EXPECT_EQ(cullAnswer(unit, local.getFrustum()), c.expected);
  }
}

// The inner node's camera comes from the main camera and the inner node's
// absolute matrix: outer (100, 0, 0), inner (0, 50, 0) put the camera at
// (-100, -50, 0) in the inner space, however many nodes lie above.
TEST(TransformLocalCull, NestedLocalCamerasDoNotCompound) {
  Ntransform outer, inner;
  outer.setMatrix(translationMatrix(100, 0, 0).data());
  inner.setMatrix(translationMatrix(0, 50, 0).data());
  inner.setMatrices(outer.getWorldMatrix(), outer.getInverseWorldMatrix(), false);
  const Matrix44f cameraToWorld = translationMatrix(0, 0, 0);
  const Matrix44f outerCamera = outer.localCameraToWorld(cameraToWorld, false);
  const Matrix44f innerCamera = inner.localCameraToWorld(cameraToWorld, false);
  EXPECT_FLOAT_EQ(outerCamera.get(0, 3), -100.0f);
  EXPECT_FLOAT_EQ(innerCamera.get(0, 3), -100.0f);
  EXPECT_FLOAT_EQ(innerCamera.get(1, 3), -50.0f);
}

// In a pass drawn relative to the camera the node sits at camera + its
// world position, so the camera is seen at the node's own image of the
// world origin, whatever the node's turn.
TEST(TransformLocalCull, CameraRelativePassesSeeTheCameraAtTheNodesOrigin) {
  Ntransform node;
  node.setMatrix(productOf(translationMatrix(3, 0, -7), rotationMatrix(0.8f, 0, 1, 0)).data());
  node.setMatrices(Matrix44f(), Matrix44f(), false);
  const Matrix44f cameraToWorld =
      productOf(translationMatrix(40, 2, 9), rotationMatrix(0.3f, 1, 0, 0));
  const Matrix44f seen = node.localCameraToWorld(cameraToWorld, true);
  const Vector3f expected = pointThrough(node.getInverseWorldMatrix(), Vector3f(0, 0, 0));
  EXPECT_NEAR(seen.get(0, 3), expected.x, 1e-4f);
  EXPECT_NEAR(seen.get(1, 3), expected.y, 1e-4f);
  EXPECT_NEAR(seen.get(2, 3), expected.z, 1e-4f);
  // The camera keeps its own turn, seen through the node's.
  const Matrix44f turn = productOf(node.getInverseWorldMatrix(), cameraToWorld);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(seen.get(row, column), turn.get(row, column), 1e-5f);
}

}  // namespace
}  // namespace orvix::test
