#pragma once
// The OpenGL device under Xvfb published as "$RenderDevice", through which
// render data give their arrays back; the kernel and the render classes
// are set up first.
#include "orvix/glrender/gl_device/device_fixture.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {

class PublishedDeviceTest : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    GLDeviceTest::SetUp();
    // The test's own count keeps the name's look-ups from freeing the
    // device.
    device->addRef();
    device->SetObjectName("$RenderDevice");
  }
  void TearDown() override {
    device->SetObjectName(nullptr);
    GLDeviceTest::TearDown();
  }
};

}  // namespace orvix::test
