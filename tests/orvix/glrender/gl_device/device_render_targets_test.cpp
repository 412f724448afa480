// Render targets on the OpenGL device with framebuffer objects: a target
// larger than the window is drawn into whole, with the viewport of its own
// size while the bracket is open and the window's after it; float targets
// keep more than eight bits; the window's back buffer is left alone.
#include <cmath>
#include <vector>

#include "device_texture_fixture.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {
namespace {

constexpr uint32_t kTargetFlags = TEXTURE_2D | TEXTURE_NOMIPMAP | TEXTURE_RENDERTARGET;

class RenderTargets : public DeviceTextures {
 protected:
  void SetUp() override {
    DeviceTextures::SetUp();
    ASSERT_TRUE(GetGLCapabilities()->has("GL_ARB_framebuffer_object"))
        << "Mesa has framebuffer objects";
  }
  void expectViewport(int width, int height) {
    int v[4] = {-1, -1, -1, -1};
    device->GetViewport(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], width);
    EXPECT_EQ(v[3], height);
  }
};

TEST_F(RenderTargets, ATargetLargerThanTheWindowIsDrawnWhole) {
  device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  device->Clear(true, true, false);
  constexpr int kTarget = 128;  // twice the window
  AutoRef<ITexture> target = device->CreateTexture("$target", nullptr, kTarget, kTarget, 0,
                                                   orvix::basic::PF_RGBA8, kTargetFlags);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  expectViewport(kTarget, kTarget);
  device->SetClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  device->SetStreamSource(quad(0, -1, 1, 1, 0, 0xFF0000FFu), 0);  // the right half red
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  expectViewport(kSize, kSize);

  std::vector<uint8_t> texels(kTarget * kTarget * 4);
  ASSERT_TRUE(target->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
  auto texel = [&](int x, int y) {
    const uint8_t* t = &texels[(y * kTarget + x) * 4];
    return Rgba{t[0], t[1], t[2], t[3]};
  };
  // Texels beyond the window's 64 × 64 hold what was drawn there.
  const struct {
    int x, y;
    Rgba expected;
  } cases[] = {{100, 100, {255, 0, 0, 255}}, {120, 5, {255, 0, 0, 255}},
               {70, 64, {255, 0, 0, 255}},   {10, 120, {0, 255, 0, 255}},
               {63, 100, {0, 255, 0, 255}},  {5, 5, {0, 255, 0, 255}}};
  for (const auto& c : cases) {
    const Rgba got = texel(c.x, c.y);
    EXPECT_TRUE(near(got, c.expected))
        << c.x << "," << c.y << ": " << got[0] << " " << got[1] << " " << got[2];
  }
  EXPECT_TRUE(near(pixel(48, 32), {0, 0, 255, 255})) << "the window keeps its own pixels";
}

TEST_F(RenderTargets, FloatTargetsKeepMoreThanEightBits) {
  // 0.3 lies between two eight-bit steps (76/255 and 77/255); a float
  // target keeps it within its own precision.
  const struct {
    int format;
    float tolerance;
  } cases[] = {{orvix::basic::PF_R32F, 1e-6f}, {orvix::basic::PF_R16F, 5e-4f}};
  int made = 0;
  for (const auto& c : cases) {
    const std::string name = "$depths" + std::to_string(made++);
    AutoRef<ITexture> target =
        device->CreateTexture(name.c_str(), nullptr, 256, 256, 0, c.format, kTargetFlags);
    ASSERT_TRUE(target) << c.format;
    ASSERT_TRUE(device->SetRenderTarget(target.get()));
    device->SetClearColor(0.3f, 0.0f, 0.0f, 1.0f);
    device->Clear(true, true, false);
    ASSERT_TRUE(device->SetRenderTarget(nullptr));
    std::vector<float> values(256 * 256, -1.0f);
    ASSERT_TRUE(target->GetTexImage(c.format, values.data(), 0));
    for (int i : {0, 255, 256 * 200 + 200, 256 * 256 - 1})
      EXPECT_NEAR(values[i], 0.3f, c.tolerance) << c.format << " texel " << i;
  }
}

TEST_F(RenderTargets, DepthTestsInsideTheTarget) {
  AutoRef<ITexture> target =
      device->CreateTexture("$layered", nullptr, 96, 96, 0, orvix::basic::PF_RGBA8, kTargetFlags);
  ASSERT_TRUE(target);
  ASSERT_TRUE(device->SetRenderTarget(target.get()));
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->Clear(true, true, false);
  device->EnableZTest(true, false);
  device->EnableZWrite(true, false);
  device->SetZFunc(COMPAREFUNC_LESSEQUAL, false);
  device->SetStreamSource(quad(-1, -1, 1, 1, -0.5f, 0xFF00FF00u), 0);  // near, green
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  device->SetStreamSource(quad(-1, -1, 1, 1, 0.5f, 0xFF0000FFu), 0);  // behind, red
  device->RenderStreams(PRIMITIVE_QUADS, 1);
  device->EnableZTest(false, false);
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  std::vector<uint8_t> texels(96 * 96 * 4);
  ASSERT_TRUE(target->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
  const uint8_t* t = &texels[(80 * 96 + 80) * 4];
  EXPECT_TRUE(near(Rgba{t[0], t[1], t[2], t[3]}, {0, 255, 0, 255}))
      << t[0] << " " << t[1] << " " << t[2];
}

}  // namespace
}  // namespace orvix::test
