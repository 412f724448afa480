// The smaller levels of a mipmapped render target on the OpenGL device:
// every way of changing level 0 (drawing into it, a frame copy, an upload,
// a copy of the back buffer) leaves the chain stale, a draw that samples it
// through a filter that reads levels makes it again before it reads, and a
// draw that samples level 0 alone makes nothing.
#include <functional>
#include <vector>

#include "device_texture_fixture.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/glrender/gl_capabilities.h"

namespace orvix::test {
namespace {

constexpr uint32_t kRenderTexture = TEXTURE_2D | TEXTURE_RENDERTARGET;

class MipChain : public DeviceTextures {
 protected:
  void SetUp() override {
    DeviceTextures::SetUp();
    ASSERT_TRUE(GetGLCapabilities()->has("GL_ARB_framebuffer_object"));
    target_ = device->CreateTexture("$mips", nullptr, kSize, kSize, 0, orvix::basic::PF_RGBA8,
                                    kRenderTexture);
    ASSERT_TRUE(target_);
    gl_ = dynamic_cast<IGLTexture*>(target_.get());
    ASSERT_NE(gl_, nullptr);
    ASSERT_TRUE(gl_->HasLazyMipChain());
  }

  void clearWindow(const Rgba& c) {
    device->SetClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
    device->Clear(true, true, false);
  }

  // Draws the target over the bottom-left quarter of the window's width
  // (16 of 64 pixels, so level 2 when levels are read) and reads its middle.
  Rgba sampleAtAQuarter(FilterMode minFilter) {
    clearWindow({0, 0, 0, 255});
    device->ActivateTextureLayer(0);
    device->BindTexture(target_.get());
    device->SetTextureFilter(target_.get(), 0, minFilter, false);
    device->SetTextureFilter(target_.get(), 1, FILTER_NEAREST, false);
    device->EnableTexture(kTexture2D, true);
    device->SetTextureBlendColorOp(TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                                   TEXTUREARG_NONE, 1.0f, false);
    device->EnableAlphaBlend(false, false);
    EXPECT_TRUE(device->Begin(PRIMITIVE_QUADS));
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      device->TexCoord(0, c[0], c[1]);
      device->Vertex(-1 + c[0] * 0.5f, -1 + c[1] * 0.5f, 0);
    }
    device->End();
    device->EnableTexture(kTexture2D, false);
    return pixel(kSize / 8, kSize / 8);
  }

  AutoRef<ITexture> target_;
  IGLTexture* gl_ = nullptr;
};

TEST_F(MipChain, ItIsMadeAgainOnlyWhenADrawReadsItsLevels) {
  // Each way of giving level 0 a new colour.
  struct Case {
    const char* name;
    Rgba colour;
    std::function<void(const Rgba&)> change;
  };
  const auto drawInto = [this](const Rgba& c) {
    ASSERT_TRUE(device->SetRenderTarget(target_.get()));
    clearWindow(c);
    ASSERT_TRUE(device->SetRenderTarget(nullptr));
  };
  const Case cases[] = {
      {"drawn into as a target", {255, 0, 0, 255}, drawInto},
      {"drawn into again", {0, 0, 255, 255}, drawInto},
      {"frame copy",
       {0, 255, 0, 255},
       [this](const Rgba& c) {
         clearWindow(c);
         ASSERT_TRUE(device->CopyColorBufferToTexture(nullptr, nullptr, target_.get(), nullptr, 0));
       }},
      {"upload of level 0",
       {255, 255, 0, 255},
       [this](const Rgba& c) {
         const Bytes pixels = Solid(kSize, kSize,
                                    {static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                     static_cast<uint8_t>(c[2]), 255});
         ASSERT_TRUE(target_->UpdateTexImage(pixels.data(), 0, 0, 0, kSize, kSize, 0,
                                             orvix::basic::PF_RGBA8));
       }},
      {"copy of the back buffer into level 0",
       {255, 0, 255, 255},
       [this](const Rgba& c) {
         clearWindow(c);
         ASSERT_TRUE(target_->CopySubTexImage(0, 0, 0, 0, kSize, kSize));
       }},
  };
  // A chain of white to start from, so that a chain left as it was shows
  // the previous colour.
  drawInto({255, 255, 255, 255});
  EXPECT_TRUE(near(sampleAtAQuarter(FILTER_NEAREST_MIPMAP_NEAREST), {255, 255, 255, 255}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t builds = gl_->MipChainBuilds();
    c.change(c.colour);
    EXPECT_TRUE(gl_->IsMipChainStale());
    // Level 0 alone: already the new colour, and nothing is made.
    for (const FilterMode flat : {FILTER_LINEAR, FILTER_NEAREST}) {
      const Rgba got = sampleAtAQuarter(flat);
      EXPECT_TRUE(near(got, c.colour)) << got[0] << " " << got[1] << " " << got[2];
    }
    EXPECT_EQ(gl_->MipChainBuilds(), builds);
    EXPECT_TRUE(gl_->IsMipChainStale());
    // Through the levels: made once, before the draw reads it.
    for (const FilterMode mipmapped :
         {FILTER_NEAREST_MIPMAP_NEAREST, FILTER_LINEAR_MIPMAP_LINEAR}) {
      const Rgba got = sampleAtAQuarter(mipmapped);
      EXPECT_TRUE(near(got, c.colour)) << got[0] << " " << got[1] << " " << got[2];
    }
    EXPECT_EQ(gl_->MipChainBuilds(), builds + 1);
    EXPECT_FALSE(gl_->IsMipChainStale());
  }
}

// A read-back of a smaller level is a read of the chain too; a read of
// level 0 is not.
TEST_F(MipChain, AReadBackOfASmallerLevelMakesItFirst) {
  ASSERT_TRUE(device->SetRenderTarget(target_.get()));
  clearWindow({0, 0, 255, 255});
  ASSERT_TRUE(device->SetRenderTarget(nullptr));
  std::vector<uint8_t> texels(static_cast<size_t>(kSize * kSize * 4));
  ASSERT_TRUE(target_->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 0));
  EXPECT_EQ(gl_->MipChainBuilds(), 0u);
  ASSERT_TRUE(target_->GetTexImage(orvix::basic::PF_RGBA8, texels.data(), 3));
  EXPECT_EQ(gl_->MipChainBuilds(), 1u);
  EXPECT_EQ((Rgba{texels[0], texels[1], texels[2], texels[3]}), (Rgba{0, 0, 255, 255}));
}

// Textures without levels, or not render targets, keep their own ways.
TEST_F(MipChain, OnlyMipmappedRenderTargetsAreLazy) {
  const struct {
    uint32_t flags;
    bool lazy;
  } cases[] = {{kRenderTexture, true},
               {kRenderTexture | TEXTURE_NOMIPMAP, false},
               {TEXTURE_2D, false},
               {TEXTURE_2D | TEXTURE_NOMIPMAP, false}};
  int made = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    const std::string name = "$kind" + std::to_string(made++);
    AutoRef<ITexture> texture =
        device->CreateTexture(name.c_str(), nullptr, 16, 16, 0, orvix::basic::PF_RGBA8, c.flags);
    auto* gl = dynamic_cast<IGLTexture*>(texture.get());
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->HasLazyMipChain(), c.lazy);
    EXPECT_EQ(gl->IsMipChainStale(), c.lazy) << "made without pixels";
  }
}

}  // namespace
}  // namespace orvix::test
