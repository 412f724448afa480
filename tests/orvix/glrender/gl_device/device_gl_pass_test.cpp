// The OpenGL device's own pass on the screen: an old-style shader with a
// texture-map group draws its texels where its texture coordinates put
// them, and eye-linear generation from the map's planes places a known
// texel without any coordinates in the vertices.
#include <gtest/gtest.h>

#include <string>

#include "device_texture_fixture.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"

namespace orvix::test {
namespace {

// The four texels of a 2 x 2 texture, bottom row first.
const Rgba kTexels[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}};

class GLPassScreen : public DeviceTextures {
 protected:
  void SetUp() override {
    DeviceTextures::SetUp();
    int line = -1;
    shader_ = device->LoadShader(kTexturedShader, &line);
    ASSERT_NE(shader_, nullptr) << "error line " << line;
    Bytes pixels;
    for (const Rgba& texel : kTexels)
      for (int c : texel) pixels.push_back(static_cast<uint8_t>(c));
    texture_ = device->CreateTexture("quads", pixels.data(), 2, 2, 0, 0, TEXTURE_2D);
    ASSERT_TRUE(texture_);
    map_ = AutoRef<INormalTexMap>(
        dynamic_cast<INormalTexMap*>(device->AllocTexMap(TEXMAP_NORMAL, "quadsMap").get()));
    ASSERT_TRUE(map_);
    map_->SetTexture(texture_);
    map_->minFilter = map_->magFilter = FILTER_NEAREST;
    map_->mipmap = false;
    map_->anisotropic = false;  // anisotropic sampling would blend the texels
    map_->address[0] = map_->address[1] = WRAP_CLAMP_TO_EDGE;
    group_.SetlayerCount(1);
    group_.SetlayerTexMap(0, map_.get());
    shader_->SetTexMapGroup(0, &group_);
  }
  void TearDown() override {
    if (shader_ != nullptr) {
      shader_->SetTexMapGroup(0, nullptr);
      device->FreeShader(shader_);
    }
    group_.SetlayerTexMap(0, nullptr);
    if (map_) device->FreeTexMap(map_.get());
    map_ = nullptr;
    texture_ = nullptr;
    DeviceTextures::TearDown();
  }

  // Draws a window-filling quad through the shader's pass, with texture
  // coordinates 0..1 in the vertices or none.
  void drawPass(bool withCoordinates) {
    IShaderPass* pass = shader_->GetPass(0);
    device->SetShader(shader_);
    device->SetShaderPass(pass);
    ASSERT_TRUE(pass->Compile());
    pass->Apply(0, 0);
    ASSERT_TRUE(device->Begin(PRIMITIVE_QUADS));
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      if (withCoordinates) device->TexCoord(0, c[0], c[1]);
      device->Vertex(c[0] * 2 - 1, c[1] * 2 - 1, 0);
    }
    device->End();
    pass->Restore();
  }
  // The colours at the centres of the window's four quarters, bottom row
  // first.
  std::vector<Rgba> quarters() {
    const int q = kSize / 4;
    return {pixel(q, q), pixel(3 * q, q), pixel(q, 3 * q), pixel(3 * q, 3 * q)};
  }
  static std::string Text(const std::vector<Rgba>& colours) {
    std::string text;
    for (const Rgba& c : colours)
      text += "(" + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) +
              ") ";
    return text;
  }
  void expectQuarters(const std::vector<Rgba>& expected) {
    const std::vector<Rgba> seen = quarters();
    for (size_t i = 0; i < expected.size(); ++i)
      EXPECT_TRUE(near(seen[i], expected[i])) << "quarter " << i << ": " << Text(seen);
  }

  IShader* shader_ = nullptr;
  AutoRef<ITexture> texture_;
  AutoRef<INormalTexMap> map_;
  TexMapGroup group_;
};

TEST_F(GLPassScreen, TheOpenGLDeviceMakesItsOwnPass) {
  EXPECT_NE(dynamic_cast<IGLShaderPass*>(shader_->GetPass(0)), nullptr);
}

TEST_F(GLPassScreen, AnOldStyleShaderDrawsItsMapsTexels) {
  drawPass(true);
  expectQuarters({kTexels[0], kTexels[1], kTexels[2], kTexels[3]});
  // Drawn again unchanged (no states sent), the same picture.
  device->Clear(true, true, false);
  drawPass(true);
  expectQuarters({kTexels[0], kTexels[1], kTexels[2], kTexels[3]});
}

TEST_F(GLPassScreen, EyeLinearGenerationPlacesAKnownTexel) {
  // s = 0.5 x + 0.5 and t = 0.5 y + 0.5 over the eye-space quad from -1 to
  // 1: the texture fills the window as with coordinates in the vertices.
  map_->coordSource = TEXCOORD_EYESPACE;
  const float straight[4][4] = {{0.5f, 0, 0, 0.5f}, {0, 0.5f, 0, 0.5f}, {0, 0, 0, 0}, {0, 0, 0, 1}};
  std::copy(&straight[0][0], &straight[0][0] + 16, &map_->texGenPlanes[0][0]);
  drawPass(false);
  expectQuarters({kTexels[0], kTexels[1], kTexels[2], kTexels[3]});
  // s mirrored: the bottom-left quarter now shows the bottom-right texel.
  map_->texGenPlanes[0][0] = -0.5f;
  device->Clear(true, true, false);
  drawPass(false);
  expectQuarters({kTexels[1], kTexels[0], kTexels[3], kTexels[2]});
  // A plane that reads only the upper half of the texture everywhere.
  map_->texGenPlanes[0][0] = 0.5f;
  map_->texGenPlanes[1][1] = 0.0f;
  map_->texGenPlanes[1][3] = 0.75f;
  device->Clear(true, true, false);
  drawPass(false);
  expectQuarters({kTexels[2], kTexels[3], kTexels[2], kTexels[3]});
}

}  // namespace
}  // namespace orvix::test
