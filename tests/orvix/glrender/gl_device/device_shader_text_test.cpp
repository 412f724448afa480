// Shaders read from text on the OpenGL device, drawn with their pass's
// texture-map group: the map's texture reaches the screen, and an animated
// map changes what is drawn as the device's clock goes on.
#include <gtest/gtest.h>

#include <string>

#include "device_texture_fixture.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map.h"
#include "orvix/glrender/tex_map_group.h"

namespace orvix::test {
namespace {

uint32_t g_clockMs = 0;
uint32_t Clock() { return g_clockMs; }

constexpr const char* kTextured = kTexturedShader;

class ShaderText : public DeviceTextures {
 protected:
  void TearDown() override {
    if (shader_ != nullptr) {
      shader_->SetTexMapGroup(0, nullptr);
      device->FreeShader(shader_);
    }
    for (uint32_t layer = 0; layer < TexMapGroup::kLayers; ++layer)
      group_.SetlayerTexMap(layer, nullptr);
    DeviceTextures::TearDown();
  }

  IShader* load(const char* text) {
    int line = -1;
    shader_ = device->LoadShader(text, &line);
    EXPECT_NE(shader_, nullptr) << "error line " << line;
    return shader_;
  }
  AutoRef<ITexture> solid(const char* name, std::vector<uint8_t> colour) {
    const Bytes pixels = Solid(4, 4, std::move(colour));
    return device->CreateTexture(name, pixels.data(), 4, 4, 0, 0, TEXTURE_2D);
  }
  // Draws a window-filling textured quad through the shader's one pass.
  void drawPass() {
    IShaderPass* pass = shader_->GetPass(0);
    device->SetShader(shader_);
    device->SetShaderPass(pass);
    ASSERT_TRUE(pass->Compile());
    pass->Apply(0, 0);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);  // the vertex colour, which the texture replaces
    drawTexturedQuad();
    pass->Restore();
  }

  // Draws the pass with the map on the group's one layer; the colour seen
  // at the window's centre.
  Rgba drawWith(ITexMap* map) {
    group_.SetlayerCount(1);
    group_.SetlayerTexMap(0, map);
    shader_->SetTexMapGroup(0, &group_);
    drawPass();
    return pixel(kSize / 2, kSize / 2);
  }

  IShader* shader_ = nullptr;
  TexMapGroup group_;
};

TEST_F(ShaderText, AShaderFromTextDrawsItsMapsTexture) {
  ASSERT_NE(load(kTextured), nullptr);
  EXPECT_EQ(device->LookupShader("textured"), shader_);
  ASSERT_EQ(shader_->GetNumPasses(), 1);
  AutoRef<INormalTexMap> map(
      dynamic_cast<INormalTexMap*>(device->AllocTexMap(TEXMAP_NORMAL, "redMap").get()));
  ASSERT_TRUE(map);
  map->SetTexture(solid("red", {255, 0, 0, 255}));
  map->minFilter = map->magFilter = FILTER_NEAREST;
  const Rgba seen = drawWith(map.get());
  EXPECT_TRUE(near(seen, {255, 0, 0, 255})) << seen[0] << ' ' << seen[1] << ' ' << seen[2];
}

// The device reads texture-map texts through the reader the render classes
// install: the map finds its texture by name and draws it.
TEST_F(ShaderText, AMapReadFromTextDrawsItsTexture) {
  ASSERT_NE(load(kTextured), nullptr);
  AutoRef<ITexture> red = solid("red", {255, 0, 0, 255});
  constexpr const char* kMap =
      "!!Q5TM\nTexMap \"fromText\" {\n"
      " { filter = (NEAREST, NEAREST) mipmap = FALSE }\n"
      " { type = NORMAL texture = \"red\" }\n"
      "}\n";
  int line = -1;
  AutoRef<ITexMap> map = device->LoadTexMap(kMap, &line);
  ASSERT_TRUE(map);
  EXPECT_EQ(line, -1);
  EXPECT_EQ(device->LookupTexMap("fromText").get(), map.get());
  EXPECT_FALSE(device->LoadTexMap(kMap, &line));  // the name is taken
  EXPECT_FALSE(device->LoadTexMap("!!Q5TM\nTexMap \"late\" {\n{ }\n{ }\n}", &line));
  EXPECT_EQ(line, 4);
  log.clear();
  EXPECT_FALSE(device->LoadTexMap(nullptr, nullptr));
  EXPECT_TRUE(log.contains("[IGLDevice::LoadTexMap] Invalid arguments: 0x00000000, 0x00000000.\n"));

  const Rgba seen = drawWith(map.get());
  EXPECT_TRUE(near(seen, {255, 0, 0, 255})) << seen[0] << ' ' << seen[1] << ' ' << seen[2];
  group_.SetlayerTexMap(0, nullptr);
  device->FreeTexMap(map.get());
}

TEST_F(ShaderText, TextsTheReaderRefusesGiveNoShader) {
  ASSERT_NE(load(kTextured), nullptr);
  int line = 0;
  EXPECT_EQ(device->LoadShader(kTextured, &line), nullptr);  // the name is taken
  EXPECT_EQ(device->LookupShader("textured"), shader_);
  EXPECT_EQ(device->LoadShader("!!Q5CS\nShader \"broken\" {\n StreamStatic = (POSITION)\n"
                               " Pass \"P\" {\n  States { zwrite = }\n",
                               &line),
            nullptr);
  EXPECT_EQ(line, 5);
  EXPECT_EQ(device->LookupShader("broken"), nullptr);
  log.clear();
  EXPECT_EQ(device->LoadShader(nullptr, nullptr), nullptr);
  EXPECT_TRUE(log.contains("[IGLDevice::LoadShader] Invalid arguments: 0x00000000, 0x00000000.\n"));
}

TEST_F(ShaderText, AnAnimatedMapSwitchesFramesAsTheClockGoesOn) {
  device->SetTickSource(&Clock);
  g_clockMs = 5000;
  ASSERT_NE(load(kTextured), nullptr);
  AutoRef<IAnimatedTexMap> map(
      dynamic_cast<IAnimatedTexMap*>(device->AllocTexMap(TEXMAP_ANIMATED, "blink").get()));
  ASSERT_TRUE(map);
  map->update = TEXMAP_UPDATE_TIME;
  map->interval = 10;
  map->minFilter = map->magFilter = FILTER_NEAREST;
  map->SetFrameCount(2);
  map->SetTexture(0, solid("red", {255, 0, 0, 255}));
  map->SetTexture(1, solid("green", {0, 255, 0, 255}));
  map->SetInterval(0, 100);
  map->SetInterval(1, 100);
  group_.SetlayerCount(1);
  group_.SetlayerTexMap(0, map.get());
  shader_->SetTexMapGroup(0, &group_);

  drawPass();
  EXPECT_TRUE(near(pixel(kSize / 2, kSize / 2), {255, 0, 0, 255}));
  g_clockMs += 150;  // inside the second frame
  drawPass();
  EXPECT_TRUE(near(pixel(kSize / 2, kSize / 2), {0, 255, 0, 255}));
  g_clockMs += 100;  // round to the first again
  drawPass();
  EXPECT_TRUE(near(pixel(kSize / 2, kSize / 2), {255, 0, 0, 255}));
  device->SetTickSource(nullptr);
}

}  // namespace
}  // namespace orvix::test
