// Matrices, their stacks and GLU projection on the OpenGL device.
#include "device_fixture.h"

namespace orvix::test {
namespace {

using Transforms = GLDeviceTest;
using orvix::math::Matrix44f;

// Reads through the device's getter, so a derived type such as the view or a product is checked as
// the device reports it.
Matrix44f Get(IGLDevice& device, TransformType type) {
  Matrix44f m;
  device.GetTransform(type, m.data());
  return m;
}

// Compares element by element with an absolute tolerance of 1e-5; a failure prints the index of
// the element.
void ExpectNear(const Matrix44f& a, const Matrix44f& b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.data()[i], b.data()[i], 1e-5f) << i;
}

TEST_F(Transforms, DerivedMatricesFollowTheirSources) {
  Matrix44f camera;
  camera.MakeTranslation(1, 2, 3);
  Matrix44f world;
  world.MakeRotation(0.5f, 0, 0, 1);
  device->SetTransform(TRANSFORM_CAMERA, camera.data());
  device->SetTransform(TRANSFORM_WORLD, world.data());
  // The view is the inverse of the camera matrix, and world is applied before it: modelview = view
  // * world.
  Matrix44f view = camera;
  view.invertAffine();
  ExpectNear(Get(*device, TRANSFORM_VIEW), view);
  Matrix44f modelview;
  Matrix44f::Multiply(modelview, view, world);
  ExpectNear(Get(*device, TRANSFORM_MODELVIEW), modelview);
  // OpenGL holds the transpose.
  Matrix44f held;
  glGetFloatv(GL_MODELVIEW_MATRIX, held.data());
  held.transpose();
  ExpectNear(held, modelview);
  Matrix44f projection;
  projection.makePerspectiveOffCenter(-1, 1, -1, 1, 1, 100);
  device->SetTransform(TRANSFORM_PROJECTION, projection.data());
  Matrix44f wvp;
  Matrix44f::Multiply(wvp, projection, modelview);
  Matrix44f inverseWvp = wvp;
  inverseWvp.invert();
  // The inverse is read before the product itself, so it has to be right without an earlier read
  // of TRANSFORM_MODELVIEW_PROJECTION.
  ExpectNear(Get(*device, TRANSFORM_INVERSE_MODELVIEW_PROJECTION), inverseWvp);
  ExpectNear(Get(*device, TRANSFORM_MODELVIEW_PROJECTION), wvp);
}

TEST_F(Transforms, ProjectionPushesUseOpenGLsStackFirst) {
  Matrix44f first;
  first.MakeScale(2, 2, 2);
  Matrix44f second;
  second.MakeScale(3, 3, 3);
  device->SetTransform(TRANSFORM_PROJECTION, first.data());
  device->PushMatrix(TRANSFORM_PROJECTION);  // to OpenGL
  GLint depth = 0;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
  // The current matrix counts as one entry, so a single push gives depth 2, the least OpenGL
  // guarantees for the projection stack.
  EXPECT_EQ(depth, 2);
  device->SetTransform(TRANSFORM_PROJECTION, second.data());
  device->PushMatrix(TRANSFORM_PROJECTION);  // to the device's own stack
  // Overwrites the current matrix, so the pop must really restore the second one. The pops then
  // unwind in reverse: the device's own stack first, OpenGL's after it.
  device->LoadIdentity(TRANSFORM_PROJECTION);
  device->PopMatrix(TRANSFORM_PROJECTION);
  ExpectNear(Get(*device, TRANSFORM_PROJECTION), second);
  device->PopMatrix(TRANSFORM_PROJECTION);
  ExpectNear(Get(*device, TRANSFORM_PROJECTION), first);
  // Nothing was pushed for the camera, so this pop only logs.
  device->PopMatrix(TRANSFORM_CAMERA);
  device->SetTransform(TRANSFORM_WORLD, nullptr);
  device->GetTransform(static_cast<TransformType>(11), nullptr);
  // The whole log is compared, so the balanced pushes and pops above must have logged nothing.
  EXPECT_EQ(log.messages(),
            (std::vector<std::string>{"[IGLDevice::PopMatrix] Matrix stack is empty.\n",
                                      "[IGLDevice::SetTransform] Invalid arguments: 1, "
                                      "0x00000000.\n",
                                      "[IGLDevice::GetTransform] Invalid arguments: 11, "
                                      "0x00000000.\n"}));
}

TEST_F(Transforms, ProjectGoesThroughGLU) {
  const float* identity = Matrix44f::Identity.data();
  const int viewport[4] = {0, 0, 100, 100};
  double x, y, z;
  // With identity matrices the origin lands mid-viewport: (0 + 1) / 2 * 100 = 50, and depth (0 +
  // 1) / 2 = 0.5.
  ASSERT_TRUE(device->Project(0, 0, 0, &x, &y, &z, identity, identity, identity, viewport));
  EXPECT_DOUBLE_EQ(x, 50);
  EXPECT_DOUBLE_EQ(y, 50);
  EXPECT_DOUBLE_EQ(z, 0.5);
  double back[3];
  // The way back: 75 / 100 * 2 - 1 = 0.5 and 25 / 100 * 2 - 1 = -0.5.
  ASSERT_TRUE(device->UnProject(75, 25, 0.5f, &back[0], &back[1], &back[2], identity, identity,
                                identity, viewport));
  EXPECT_NEAR(back[0], 0.5, 1e-6);
  EXPECT_NEAR(back[1], -0.5, 1e-6);
}

}  // namespace
}  // namespace orvix::test
