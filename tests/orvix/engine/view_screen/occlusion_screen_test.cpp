// The node's occlusion test on the OpenGL device under Xvfb: its box,
// drawn as the scaled shared unit box inside a real query, passes no
// sample behind a full-screen quad and as many as it covers in front of one.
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
  // Fills the screen at depth z, then runs the node's test and waits for
  // the query's answer.
  uint32_t samplesBehindQuadAt(float z) {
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
    RenderQueueEntry entry;  // distance 0: no near-plane shortcut
    useShader(false);
    orvix::engine::RenderDatas* box = orvix::engine::getUnitBoxRenderDatas(device.get());
    EXPECT_NE(box, nullptr);
    if (box == nullptr) return 0;
    box->bindStreams(device.get(), nullptr);
    node.testOcclusion(device.get(), &collector, &entry);
    orvix::engine::OcclusionRecord* record = node.getOcclusionRecord(0);
    EXPECT_NE(record->query, nullptr);
    EXPECT_TRUE(record->pending);
    uint32_t samples = 12345;
    if (record->query != nullptr) EXPECT_TRUE(record->query->GetResult(&samples));
    return samples;
  }

  PassCamera camera;
  RenderCollector collector;

 private:
  IShader* shader_ = nullptr;
};

TEST_F(OcclusionScreen, HiddenBehindAQuadPassesNoSample) {
  EXPECT_EQ(samplesBehindQuadAt(-0.9f), 0u);
}

TEST_F(OcclusionScreen, InFrontOfAQuadPassesEveryPixelOfTheBox) {
  EXPECT_EQ(samplesBehindQuadAt(0.9f), 16u * 48u);
}

}  // namespace
}  // namespace orvix::test
