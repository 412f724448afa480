// The own 3D view of a widget's node: the camera made and attached when a
// scene file is named, its viewport and projection window cut to the
// screen, its view matrix, the detach when the scene goes, and the ambient
// light around its draw.
#include <cstring>

#include "gui_node_fixture.h"
#include "orvix/engine/camera_base.h"
#include "orvix/engine/engine_classes.h"

namespace node_camera_tests {

using orvix::engine::RenderCallbackCamera;
using orvix::test::GuiNodeTest;

// The scene's classes (the camera's root is an "Ntransform") and the
// ambient light values the device is given.
class NodeCamera : public GuiNodeTest {
 public:
  void SetUp() override {
    GuiNodeTest::SetUp();
    orvix::engine::registerEngineObjectTypes();
  }
};

class AmbientDevice : public orvix::test::NodeTestDevice {
 public:
  uint32_t GetAmbientLight() override { return ambient; }
  void SetAmbientLight(uint32_t colour, bool markChanged) override {
    ambient = colour;
    given.push_back(colour);
    NodeTestDevice::SetAmbientLight(colour, markChanged);
  }
  uint32_t ambient = 0x11223344u;
  std::vector<uint32_t> given;
};

TEST_F(NodeCamera, ViewportAndWindowAreCutToTheScreen) {
  auto widget = make("label", {260, -20, 100, 80});
  const float window[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
  widget->setCameraProjection(false, 1.0f, 100.0f, window);
  widget->setSceneFile("/no/such/scene.xml");
  frame();
  EXPECT_EQ(nodeOf(widget.get())->ownCamera(), nullptr)
      << "the scene waits for the camera to change";
  widget->setLookAtView();
  frame();
  RenderCallbackCamera* camera = nodeOf(widget.get())->ownCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(nodeOf(widget.get())->findRenderCallback("camera"), camera);
  EXPECT_EQ(camera->camera().getRenderFlags(), orvix::engine::PassCamera::kWidgetCamera);
  ASSERT_NE(camera->root(), nullptr);
  int32_t x = 0, y = 0, w = 0, h = 0;
  camera->camera().getViewport(x, y, w, h);
  // 40 of 100 pixels lie right of the screen and 20 of 80 above it.
  EXPECT_EQ(x, 260);
  EXPECT_EQ(y, 180);
  EXPECT_EQ(w, 60);
  EXPECT_EQ(h, 60);
  orvix::engine::CameraBase expected;
  expected.setOrtho(-1.0f, 0.2f, -1.0f, 0.5f, 1.0f, 100.0f);
  const float* want = expected.getProjectionMatrix().data();
  const float* got = camera->camera().getProjectionMatrix().data();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;
  EXPECT_FLOAT_EQ(camera->camera().getViewMatrix()[14], -5.0f);

  // Perspective: the aspect comes from the cut rectangle when none is given.
  const float perspective[4] = {0.8f, 0.0f, 0.0f, 0.0f};
  widget->setCameraProjection(true, 0.5f, 50.0f, perspective);
  frame();
  expected.setPerspective(0.8f, 1.0f, 0.5f, 50.0f);
  want = expected.getProjectionMatrix().data();
  got = camera->camera().getProjectionMatrix().data();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << i;

  // No scene: the camera is detached and kept.
  widget->setSceneFile("");
  widget->setLookAtView();
  frame();
  EXPECT_EQ(nodeOf(widget.get())->findRenderCallback("camera"), nullptr);
  EXPECT_EQ(nodeOf(widget.get())->ownCamera(), camera);
  nodeOf(widget.get())->setOwnCamera(true);
  EXPECT_EQ(nodeOf(widget.get())->findRenderCallback("camera"), nullptr)
      << "a kept camera is not attached again";
}

TEST_F(NodeCamera, DrawRunsUnderItsOwnAmbientLight) {
  RenderCallbackCamera camera;
  AmbientDevice device;
  camera.prepareFrame(&device);
  camera.begin(&device, nullptr, nullptr, nullptr, nullptr);
  ASSERT_GE(device.given.size(), 2u);
  EXPECT_EQ(device.given.front(), RenderCallbackCamera::kViewAmbient);
  EXPECT_EQ(device.given.back(), 0x11223344u) << "restored after the draw";
  EXPECT_EQ(device.ambient, 0x11223344u);
  EXPECT_STREQ(camera.name(), "camera");
}

}  // namespace node_camera_tests
