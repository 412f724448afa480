#pragma once
// An OpenGL window on the test display with the OpenGL device on its
// context, the log captured, and helpers that read pixels back and draw
// screen-filling quads through the device's own arrays.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "gl_device/gl_device.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/glrender/window_request.h"
#include "support/capture_appender.h"

namespace orvix::test {

using namespace orvix::glrender;
using Rgba = std::array<int, 4>;

// An OpenGL 2×2 texture of four RGBA texels, texel (0, 0) first, sampled
// without filtering; left bound on the active unit.
inline GLuint Texture2x2(const uint8_t (&texels)[16]) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
  return name;
}

class GLDeviceTest : public ::testing::Test {
 protected:
  static constexpr int kSize = 64;

  void SetUp() override {
    WindowRequest request;
    request.width = kSize;
    request.height = kSize;
    ASSERT_TRUE(window_.Open("device", &request, true, 0));
    device = std::make_unique<IGLDevice>();
    device->SetViewport(0, 0, kSize, kSize);
    const float* identity = orvix::math::Matrix44f::Identity.data();
    device->SetTransform(TRANSFORM_PROJECTION, identity);
    device->SetTransform(TRANSFORM_CAMERA, identity);
    device->SetTransform(TRANSFORM_WORLD, identity);
    device->EnableZTest(false, false);
    device->SetCullMode(CULLMODE_NONE, false);
    log.clear();
  }
  void TearDown() override {
    device.reset();
    window_.Close();
  }

  // The pixel at (x, y) from the bottom left.
  Rgba pixel(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    EXPECT_TRUE(device->ReadColorBuffer(x, y, 1, 1, static_cast<PixelFormat>(0),
                                        static_cast<PixelType>(5), rgba));
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
  }
  static bool near(const Rgba& a, const Rgba& b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
  }

  // A quad from (x0, y0) to (x1, y1) in normalised device units at depth z,
  // with the colour in every vertex (position and first colour).
  IVertexArray* quad(float x0, float y0, float x1, float y1, float z, uint32_t abgr) {
    IVertexArray* array =
        device->AllocVertexArray(STREAM_POSITION | STREAM_COLOR0, BUFFER_STATIC, 4);
    struct Vertex {
      float x, y, z;
      uint32_t color;
    };
    const Vertex vertices[4] = {
        {x0, y0, z, abgr}, {x1, y0, z, abgr}, {x1, y1, z, abgr}, {x0, y1, z, abgr}};
    EXPECT_TRUE(array->UpdateData(vertices, sizeof vertices));
    arrays_.push_back(array);
    return array;
  }

  std::unique_ptr<IGLDevice> device;
  CaptureAppender log;
  IGLWindow& window() { return window_; }

 private:
  IGLWindow window_;
  std::vector<IVertexArray*> arrays_;
};

}  // namespace orvix::test
