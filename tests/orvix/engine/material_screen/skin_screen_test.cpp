// Old-style skins on the OpenGL device under Xvfb: a skin read from its
// script binds a texture map whose texture comes from a PNG, and a skin
// whose layer is a "$LM" light map gets its texture from the device's file
// loading; drawn through a shader pass, each shows its image.
#include <png.h>

#include <string>

#include "orvix/basic/library_fixtures.h"
#include "orvix/engine/material/skin.h"
#include "orvix/glrender/gl_device/device_texture_fixture.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/tex_map_group.h"
#include "orvix/kernel/flat_objects.h"
#include "support/late_fs.h"
#include "support/skin_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::Skin;

orvix::kernel::q5Object* makeScreenSkin() { return new Skin; }
void dropScreenSkin(orvix::kernel::q5Object* object) { delete dynamic_cast<Skin*>(object); }

constexpr const char* kSkinShader =
    "!!Q5CS\n"
    "Shader \"skin_screen\" {\n"
    " StreamStatic = (POSITION, UV0)\n"
    " Pass \"P\" {\n"
    "  StreamMask = (POSITION, UV0)\n"
    "  States { lighting = FALSE nofog = TRUE ztest = FALSE cull = NONE alphablend = FALSE }\n"
    "  Stages { { colorop = (REPLACE, TEXTURE, NONE, NONE, 1)\n"
    "             alphaop = (REPLACE, TEXTURE, NONE, NONE, 1) } }\n"
    " }\n"
    "}\n";

class SkinScreen : public DeviceTextures {
 protected:
  void SetUp() override {
    DeviceTextures::SetUp();
    q5Kernel_RegisterObjectType("Skin", &makeScreenSkin, &dropScreenSkin,
                                &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    mount_ = std::make_unique<LateMount>("/skinscreen");
    ASSERT_NE(mount_->fs(), nullptr);
    device->SetObjectName("$RenderDevice");
    shader_ = device->LoadShader(kSkinShader, nullptr);
    ASSERT_NE(shader_, nullptr);
  }
  void TearDown() override {
    if (shader_ != nullptr) {
      shader_->SetTexMapGroup(0, nullptr);
      device->FreeShader(shader_);
    }
    skins_.clear();
    device->SetObjectName(nullptr);
    mount_.reset();
    DeviceTextures::TearDown();
  }
  // Files of the folder "/skinscreen", named inside it.
  void writeText(const std::string& name, const std::string& text) {
    ASSERT_TRUE(mount_->fs()->put(name.c_str(), text));
  }
  void writePng(const std::string& name, std::vector<uint8_t> colour) {
    const Bytes png = WritePng(4, 4, PNG_COLOR_TYPE_RGB_ALPHA, 8, Solid(4, 4, std::move(colour)));
    writeText(name, std::string(png.begin(), png.end()));
  }
  // Polls the skin as frames would until it is ready, the streams it waits
  // for arriving between polls.
  Skin* ready(const char* file) {
    Skin::Ref skin = Skin::createSkin(device.get(), "/skinscreen", file, 0, 0, 0);
    EXPECT_TRUE(skin) << file;
    if (!skin) return nullptr;
    skins_.push_back(skin);
    uint32_t state = 0;
    for (int poll = 0; poll < 10 && state != 3 && state != 4; ++poll) {
      state = skin->updateLoadState();
      mount_->fs()->arrive();
    }
    EXPECT_EQ(state, 3u) << file;
    return skin.get();
  }
  // The colour at the window's centre after drawing through the shader
  // with the skin's first group.
  Rgba drawSkin(Skin* skin) {
    TexMapGroup* group = skin->getTexMapGroup(0);
    for (uint32_t layer = 0; layer < group->GetlayerCount(); ++layer)
      if (auto* map = dynamic_cast<TexMap*>(group->GetlayerTexMap(layer)))
        map->minFilter = map->magFilter = FILTER_NEAREST;
    shader_->SetTexMapGroup(0, group);
    IShaderPass* pass = shader_->GetPass(0);
    device->SetShader(shader_);
    device->SetShaderPass(pass);
    EXPECT_TRUE(pass->Compile());
    pass->Apply(0, 0);
    glColor4f(0.0f, 0.0f, 1.0f, 1.0f);
    drawTexturedQuad();
    pass->Restore();
    shader_->SetTexMapGroup(0, nullptr);
    return pixel(kSize / 2, kSize / 2);
  }

  IShader* shader_ = nullptr;
  std::vector<Skin::Ref> skins_;
  std::unique_ptr<LateMount> mount_;
};

TEST_F(SkinScreen, AScriptSkinDrawsItsTextureMapsPng) {
  writePng("/stone.png", {255, 0, 0, 255});
  writeText("/stone.texture",
            "!!Q5TEX Texture \"stone\" { type = TEX2D file = \"/skinscreen/stone.png\" }");
  writeText("/stone.texmap",
            "!!Q5TM\nTexMap \"stoneMap\" {\n { mipmap = FALSE }\n"
            " { type = NORMAL texture = \"stone\" }\n}\n");
  writeText("/stone.skin",
            "!!Q5SKIN\nSkin {\n shader = \"skin_screen\"\n textures = ((\"stone\"))\n}\n");
  Skin* skin = ready("stone.skin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(device->LookupShader(skin->getShaderName()), shader_);
  const Rgba seen = drawSkin(skin);
  EXPECT_TRUE(near(seen, {255, 0, 0, 255})) << seen[0] << ' ' << seen[1] << ' ' << seen[2];
}

TEST_F(SkinScreen, ALightMapLayerShowsItsImage) {
  writePng("/lm.png", {0, 255, 0, 255});
  SkinDescription description;
  description.shader = "skin_screen";
  description.groups = {std::vector<SkinLayer>{LightMapLayer("/skinscreen/lm.png")}};
  const std::string binary = WriteBinarySkin(description);
  writeText("/lit.skinb", binary);
  Skin* skin = ready("lit.skin");
  ASSERT_NE(skin, nullptr);
  auto* lightMap = dynamic_cast<TexMap*>(skin->getTexMapGroup(0)->GetlayerTexMap(0));
  ASSERT_NE(lightMap, nullptr);
  ASSERT_NE(lightMap->GetTexture(), nullptr) << "the OpenGL device loads the light map's file";
  const Rgba seen = drawSkin(skin);
  EXPECT_TRUE(near(seen, {0, 255, 0, 255})) << seen[0] << ' ' << seen[1] << ' ' << seen[2];
}

}  // namespace
}  // namespace orvix::test
