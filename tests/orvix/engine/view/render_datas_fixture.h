#pragma once
// Render data against the recording device, published as "$RenderDevice"
// (releases go through that name), with the log captured and helpers that
// fill a batch and read back what the device was told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvix/engine/render_datas.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/recording_device.h"

namespace orvix::test {

using orvix::engine::RenderDatas;
using orvix::math::Vector2f;
using orvix::math::Vector3f;

class PublishedRecordingDevice : public RecordingDevice {};

class RenderDatasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    static const bool registered = [] {
      q5Kernel_RegisterObjectType(
          "PublishedRecordingDevice",
          [] { return static_cast<orvix::kernel::q5Object*>(new PublishedRecordingDevice); },
          [](orvix::kernel::q5Object* object) {
            delete dynamic_cast<PublishedRecordingDevice*>(object);
          },
          &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
      return true;
    }();
    (void)registered;
    device_ = AutoRef<PublishedRecordingDevice>(
        q5Kernel_CreateObject("PublishedRecordingDevice", "$RenderDevice"));
    ASSERT_TRUE(device_);
    device = device_.get();
  }
  void TearDown() override {
    orvix::engine::releaseSharedRenderDatas();
    device->SetObjectName(nullptr);
    device_ = nullptr;
  }

  // The calls since the last look, and forget them.
  std::vector<std::string> take() {
    std::vector<std::string> taken;
    taken.swap(device->calls);
    return taken;
  }
  // A quad of four positions (0..1 in x and y) with first colours and
  // two-component coordinates on stage 0, indexed as two triangles.
  static void fillQuad(RenderDatas& data) {
    const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const uint32_t colors[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
    const Vector2f coords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    data.addPositions(corners, 4);
    data.addColors(colors, 4);
    data.addTexCoords(0, coords, 4);
    data.addIndices(indices, 6);
    data._streamFlags =
        RenderDatas::kPositionFlag | RenderDatas::kColorFlag | RenderDatas::stageBits(0, 2);
    data._indexed = true;
    data._primitiveCount = 2;
  }

  RecordingDevice* device = nullptr;
  CaptureAppender log;

 private:
  AutoRef<PublishedRecordingDevice> device_;
};

}  // namespace orvix::test
