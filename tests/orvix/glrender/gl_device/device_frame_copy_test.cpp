// The frame copy on the OpenGL device: the window's back buffer, a target
// being drawn through its framebuffer, or a texture, blitted into a
// texture with its top row at v = 0, stretched when the sizes differ; the
// framebuffer bindings and the window's pixels stay as they were. The depth
// copy takes the depth buffer the same way into a depth texture.
#include <vector>

#include "device_texture_fixture.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {
namespace {

constexpr uint32_t kFlat = TEXTURE_2D | TEXTURE_NOMIPMAP | TEXTURE_RENDERTARGET;
constexpr uint32_t kMipmapped = TEXTURE_2D | TEXTURE_RENDERTARGET;
const Rgba kCopyRed{255, 0, 0, 255};
const Rgba kCopyBlue{0, 0, 255, 255};

class FrameCopy : public DeviceTextures {
 protected:
  void SetUp() override {
    DeviceTextures::SetUp();
    ASSERT_TRUE(GetGLCapabilities()->has("GL_ARB_framebuffer_object"));
  }
  AutoRef<ITexture> texture(int side, uint32_t flags) {
    const std::string name = "$copy" + std::to_string(made_++);
    return device->CreateTexture(name.c_str(), nullptr, side, side, 0, orvix::basic::PF_RGBA8,
                                 flags);
  }
  // Blue with the top-left quarter red, into what is bound.
  void drawPicture() {
    device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    device->Clear(true, true, false);
    device->SetStreamSource(quad(-1, 0, 0, 1, 0, 0xFF0000FFu), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
  }
  // Texel (x, y), rows from v = 0.
  static Rgba texel(ITexture* texture, int x, int y) {
    const int width = static_cast<int>(texture->GetWidth());
    std::vector<uint8_t> texels(static_cast<size_t>(width * texture->GetHeight() * 4));
    EXPECT_TRUE(texture->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
    const uint8_t* t = &texels[static_cast<size_t>((y * width + x) * 4)];
    return {t[0], t[1], t[2], t[3]};
  }

 private:
  int made_ = 0;
};

TEST_F(FrameCopy, CopiesTheColourBeingDrawnTopRowFirst) {
  const RenderRect window{0, 0, kSize, kSize};
  const RenderRect topLeft{0, 0, kSize / 2, kSize / 2};
  struct Case {
    const char* name;
    bool fromTarget;  // drawn into a target and copied while it is bound
    int side;
    uint32_t flags;
    const RenderRect* destRect;
    // Texels (as fractions of the side) and their colours.
    struct Probe {
      float x, y;
      Rgba colour;
    };
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"back buffer, same size",
       false,
       kSize,
       kFlat,
       nullptr,
       {{0.1f, 0.1f, kCopyRed},
        {0.8f, 0.1f, kCopyBlue},
        {0.1f, 0.8f, kCopyBlue},
        {0.8f, 0.8f, kCopyBlue}}},
      {"back buffer, halved and mipmapped",
       false,
       kSize / 2,
       kMipmapped,
       nullptr,
       {{0.1f, 0.1f, kCopyRed}, {0.8f, 0.1f, kCopyBlue}, {0.1f, 0.8f, kCopyBlue}}},
      {"back buffer into the top-left quarter",
       false,
       kSize,
       kFlat,
       &topLeft,
       {{0.1f, 0.1f, kCopyRed}, {0.4f, 0.1f, kCopyBlue}, {0.1f, 0.4f, kCopyBlue}}},
      {"bound target",
       true,
       kSize,
       kFlat,
       nullptr,
       {{0.1f, 0.1f, kCopyRed}, {0.8f, 0.1f, kCopyBlue}, {0.1f, 0.8f, kCopyBlue}}},
  };
  AutoRef<ITexture> target = texture(kSize, kFlat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AutoRef<ITexture> copy = texture(c.side, c.flags);
    ASSERT_TRUE(copy);
    if (c.fromTarget) ASSERT_TRUE(device->SetRenderTarget(target.get()));
    drawPicture();
    ASSERT_TRUE(device->CopyColorBufferToTexture(nullptr, &window, copy.get(), c.destRect, 1));
    if (c.fromTarget) ASSERT_TRUE(device->SetRenderTarget(nullptr));
    for (const auto& probe : c.probes) {
      const int x = static_cast<int>(probe.x * static_cast<float>(c.side));
      const int y = static_cast<int>(probe.y * static_cast<float>(c.side));
      const Rgba got = texel(copy.get(), x, y);
      EXPECT_TRUE(near(got, probe.colour))
          << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2];
    }
  }
  // The window drawn last still shows its picture (y from the bottom).
  EXPECT_TRUE(near(pixel(8, kSize - 8), kCopyRed));
  EXPECT_TRUE(near(pixel(kSize - 8, 8), kCopyBlue));
}

TEST_F(FrameCopy, CopiesPartOfATextureAndRefusesWhatIsNoTexture) {
  drawPicture();
  AutoRef<ITexture> whole = texture(kSize, kFlat);
  AutoRef<ITexture> part = texture(kSize / 4, kFlat);
  ASSERT_TRUE(device->CopyColorBufferToTexture(nullptr, nullptr, whole.get(), nullptr, 0));
  const RenderRect red{0, 0, kSize / 2, kSize / 2};
  ASSERT_TRUE(device->CopyColorBufferToTexture(whole.get(), &red, part.get(), nullptr, 1));
  EXPECT_TRUE(near(texel(part.get(), 0, 0), kCopyRed));
  EXPECT_TRUE(near(texel(part.get(), kSize / 4 - 1, kSize / 4 - 1), kCopyRed));
  EXPECT_FALSE(device->CopyColorBufferToTexture(nullptr, nullptr, nullptr, nullptr, 1));
  const RenderRect empty{0, 0, 0, 0};
  EXPECT_FALSE(device->CopyColorBufferToTexture(nullptr, &empty, part.get(), nullptr, 1));
  EXPECT_TRUE(near(pixel(8, kSize - 8), kCopyRed)) << "the window keeps its pixels";
}

// The depth buffer being drawn, top row first like the colour copy: a
// quad at depth 0.25 over the top-left quarter of a buffer cleared to 1.
TEST_F(FrameCopy, CopiesTheDepthBeingDrawnIntoADepthTextureTopRowFirst) {
  const RenderRect window{0, 0, kSize, kSize};
  AutoRef<ITexture> target = texture(kSize, kFlat);
  for (const bool fromTarget : {false, true}) {
    SCOPED_TRACE(fromTarget ? "bound target" : "back buffer");
    AutoRef<ITexture> depth =
        device->CreateTexture(fromTarget ? "$depthFromTarget" : "$depthFromWindow", nullptr, kSize,
                              kSize, 0, orvix::basic::PF_D24S8, TEXTURE_2D | TEXTURE_NOMIPMAP);
    ASSERT_TRUE(depth);
    if (fromTarget) ASSERT_TRUE(device->SetRenderTarget(target.get()));
    device->SetClearDepth(1.0f);
    device->Clear(true, true, false);
    device->EnableZTest(true, false);
    device->EnableZWrite(true, false);
    device->SetZFunc(COMPAREFUNC_ALWAYS, false);
    device->SetStreamSource(quad(-1, 0, 0, 1, -0.5f, 0xFF0000FFu), 0);
    device->RenderStreams(PRIMITIVE_QUADS, 1);
    ASSERT_TRUE(device->CopyDepthBufferToTexture(&window, depth.get(), nullptr));
    if (fromTarget) ASSERT_TRUE(device->SetRenderTarget(nullptr));
    device->EnableZTest(false, false);

    std::vector<float> depths(static_cast<size_t>(kSize * kSize));
    glBindTexture(GL_TEXTURE_2D, dynamic_cast<IGLTexture*>(depth.get())->GetGLName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depths.data());
    const auto at = [&](int x, int y) { return depths[static_cast<size_t>(y * kSize + x)]; };
    // Texture rows from v = 0 are OpenGL's rows of the texture.
    EXPECT_NEAR(at(8, 8), 0.25f, 1e-4f);
    EXPECT_NEAR(at(kSize / 2 - 1, kSize / 2 - 1), 0.25f, 1e-4f);
    EXPECT_NEAR(at(kSize - 8, 8), 1.0f, 1e-4f);
    EXPECT_NEAR(at(8, kSize - 8), 1.0f, 1e-4f);
  }
}

TEST_F(FrameCopy, TheDepthCopyRefusesColourTexturesAndStretching) {
  const RenderRect window{0, 0, kSize, kSize};
  AutoRef<ITexture> colour = texture(kSize, kFlat);
  AutoRef<ITexture> depth =
      device->CreateTexture("$depthSmall", nullptr, kSize / 2, kSize / 2, 0, orvix::basic::PF_D24S8,
                            TEXTURE_2D | TEXTURE_NOMIPMAP);
  ASSERT_TRUE(depth);
  EXPECT_FALSE(device->CopyDepthBufferToTexture(&window, colour.get(), nullptr));
  EXPECT_FALSE(device->CopyDepthBufferToTexture(&window, nullptr, nullptr));
  EXPECT_FALSE(device->CopyDepthBufferToTexture(&window, depth.get(), nullptr)) << "stretched";
  const RenderRect quarter{0, 0, kSize / 2, kSize / 2};
  EXPECT_TRUE(device->CopyDepthBufferToTexture(&quarter, depth.get(), nullptr));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvix::test
