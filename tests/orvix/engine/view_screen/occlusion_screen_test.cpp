// The node's occlusion test on the OpenGL device under Xvfb. The device has
// no occlusion queries (they are the Direct3D 9 device's), so the test
// makes none and the record keeps counting the node visible, whether its
// box lies behind a full-screen quad or in front of it; nothing is drawn
// for it.
#include <gtest/gtest.h>

#include "orvix/engine/node.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_device/device_fixture.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {
namespace {

using orvix::engine::Node;
using orvix::engine::PassCamera;
using orvix::engine::RenderCollector;
using orvix::engine::RenderQueueEntry;

class OcclusionScreen : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    GLDeviceTest::SetUp();
    device->addRef();  // look-ups by name must not free the test's device
    device->SetObjectName("$RenderDevice");
    orvix::glrender::g_OcclusionFrame = 1;
    camera.occlusionSlot = 0;
    collector._mainCamera = &camera;
  }
  void TearDown() override {
    orvix::engine::releaseSharedRenderDatas();
    if (shader_ != nullptr) {
      device->SetShader(nullptr);
      device->FreeShader(shader_);
    }
    device->SetObjectName(nullptr);
    GLDeviceTest::TearDown();
  }
  // Depth-tested drawing; the quad writes depth, the query's box does not.
  void useShader(bool depthWrite) {
    if (shader_ == nullptr) {
      shader_ = device->AllocShader("occlusion");
      shader_->AddPass();
    }
    ShaderPassDesc& desc = shader_->GetPass(0)->Desc();
    desc.SetStreamMask(STREAM_POSITION | STREAM_COLOR0);
    desc.SetLightEnable(false);
    desc.SetNoFog(true);
    desc.SetZTestEnable(true);
    desc.SetZWriteEnable(depthWrite);
    desc.SetZFunc(COMPAREFUNC_LESS);
    desc.SetCullMode(CULLMODE_NONE);
    desc.SetStateDirty(true);
    device->SetShader(shader_);
  }
  // Fills the screen at depth z, then runs the node's test twice, in two
  // occlusion frames; the record it leaves.
  orvix::engine::OcclusionRecord recordBehindQuadAt(float z) {
    device->SetClearDepth(1.0f);
    device->Clear(true, true, false);
    useShader(true);
    device->SetStreamSource(quad(-1, -1, 1, 1, z, 0xFF0000FFu), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1, 0);

    Node node;
    // Half extents (0.25, 0.7, 0.25): 16 by 48 pixels of the 64 by 64 view.
    node.box().extent[0] = 0.25f;
    node.box().extent[1] = 0.7f;
    node.box().extent[2] = 0.25f;
    RenderQueueEntry entry;      // distance 0: no near-plane shortcut
    entry.nodeBox = node.box();  // as collection queues it
    useShader(false);
    orvix::engine::RenderDatas* box = orvix::engine::getUnitBoxRenderDatas(device.get());
    EXPECT_NE(box, nullptr);
    if (box != nullptr) box->bindStreams(device.get(), nullptr);
    for (int frame = 0; frame < 2; ++frame) {
      ++orvix::glrender::g_OcclusionFrame;
      node.testOcclusion(device.get(), &collector, &entry);
    }
    return *node.getOcclusionRecord(0);
  }

  PassCamera camera;
  RenderCollector collector;

 private:
  IShader* shader_ = nullptr;
};

TEST_F(OcclusionScreen, WithoutQueriesABoxBehindOrInFrontOfAQuadStaysVisible) {
  for (const float z : {-0.9f, 0.9f}) {
    SCOPED_TRACE(z);
    const orvix::engine::OcclusionRecord record = recordBehindQuadAt(z);
    EXPECT_EQ(record.query, nullptr);
    EXPECT_FALSE(record.pending);
    EXPECT_EQ(record.visibleSamples, 1000u);
    EXPECT_EQ(record.lastTestFrame, orvix::glrender::g_OcclusionFrame);
    // Nothing was drawn over the quad.
    EXPECT_TRUE(near(pixel(32, 32), {255, 0, 0, 255}));
  }
}

}  // namespace
}  // namespace orvix::test
