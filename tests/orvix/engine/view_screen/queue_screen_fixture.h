#pragma once
// The render queue's screen tests: the OpenGL device under Xvfb published
// as "$RenderDevice" with the render classes and Skin2 registered, a camera
// and a collector, and the quads and materials a test makes, released
// before the device goes.
#include <memory>
#include <vector>

#include "orvix/engine/material/skin2.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_device/device_fixture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {

class QueueScreenTest : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    orvix::engine::Skin2::registerClass();
    GLDeviceTest::SetUp();
    device->addRef();
    device->SetObjectName("$RenderDevice");
    orvix::glrender::g_FrameTick = 1;
    camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera.setPerspective(1.5707964f, 1.0f, 0.5f, 100.0f);
    collector = std::make_unique<orvix::engine::RenderCollector>();
    collector->_mainCamera = &camera;
    orvix::engine::RenderQueue::pendingUpdates().clear();
  }
  void TearDown() override {
    collector.reset();
    orvix::engine::RenderQueue::pendingUpdates().clear();
    quads.clear();
    materials.clear();
    orvix::engine::releaseSharedRenderDatas();
    device->SetObjectName(nullptr);
    GLDeviceTest::TearDown();
  }

  orvix::engine::PassCamera camera;
  std::unique_ptr<orvix::engine::RenderCollector> collector;
  std::vector<std::unique_ptr<orvix::engine::RenderDatas>> quads;
  std::vector<orvix::engine::Skin2::Ref> materials;
  orvix::math::Matrix44f identity;
};

}  // namespace orvix::test
