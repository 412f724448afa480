#pragma once
// The kernel with the render and image classes registered and resources
// loaded at once, the log captured, and the display's device choice and
// asynchronous loading given back after the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvix/basic/pixel_format.h"
#include "orvix/basic/q5_image.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "support/capture_appender.h"

namespace orvix::test {

class RenderKernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    ASSERT_TRUE(orvix::glrender::RegisterRenderClasses());
    orvix::basic::RegisterImageClasses();
    orvix::kernel::ResLoader::instance().setAsyncLoad(false);
  }
  void TearDown() override {
    orvix::glrender::useDirect3D9 = 0;
    orvix::kernel::ResLoader::instance().setAsyncLoad(true);
  }
  std::string logText() const {
    std::string text;
    for (const std::string& line : log.lines()) text += line;
    return text;
  }

  CaptureAppender log;
};

// Identity transforms, the whole window as viewport, no depth test,
// lighting, fog or culling; the frame begun and cleared to black, depth 1
// and stencil 0.
inline void StartPlainFrame(orvix::glrender::IRenderDevice& device, int size) {
  using namespace orvix::glrender;
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (TransformType transform : {TRANSFORM_CAMERA, TRANSFORM_WORLD, TRANSFORM_PROJECTION})
    device.SetTransform(transform, identity);
  device.SetViewport(0, 0, size, size);
  device.EnableZTest(false, false);
  device.EnableLighting(false, false);
  device.EnableFog(false, false);
  device.SetCullMode(CULLMODE_NONE, false);
  EXPECT_TRUE(device.BeginFrame());
  device.SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device.SetClearDepth(1.0f);
  device.SetClearStencil(0);
  device.Clear(true, true, true);
}

// The colour buffer as 0xRRGGBB pixels, top row first on either device.
inline std::vector<uint32_t> ReadPicture(orvix::glrender::IRenderDevice& device, int size) {
  using namespace orvix::glrender;
  std::vector<uint8_t> bgra(static_cast<size_t>(size) * size * 4, 0);
  EXPECT_TRUE(device.ReadColorBuffer(0, 0, size, size,
                                     static_cast<PixelFormat>(orvix::basic::PF_BGRA8),
                                     static_cast<PixelType>(5), bgra.data()));
  const bool topFirst = GetRenderConfig()->topLeftPixelOrigin != 0;
  std::vector<uint32_t> image(static_cast<size_t>(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const uint8_t* p = &bgra[(static_cast<size_t>(topFirst ? y : size - 1 - y) * size + x) * 4];
      image[static_cast<size_t>(y) * size + x] =
          (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  return image;
}

}  // namespace orvix::test
