// Passes applied on the OpenGL device under Xvfb: quads drawn with raw
// streams after Pass2::apply read back as the tests compute them — a
// modulated texture, an animated constant colour at two ticks, alpha
// blending over a known background, a scrolled texture and the light
// direction as texture factor, and a vertex program fed with automatic
// constants under the fixed-function texturing.
#include <cmath>
#include <memory>
#include <vector>

#include "gl_device/gl_gpu_program.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/gl_device/device_fixture.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_display.h"
#include "orvix/kernel/kernel_server.h"

namespace orvix::test {
namespace {

using orvix::engine::Pass2;

struct PassVertex {
  float x, y, z;
  uint32_t color;  // 0xAABBGGRR
  float s, t;
};
constexpr uint32_t kPassVertexFormat = STREAM_POSITION | STREAM_COLOR0 | 0x80000000u;

uint32_t g_passScreenInterval = 0;
uint32_t passScreenInterval() { return g_passScreenInterval; }

class IdentityNode : public orvix::engine::MaterialSource {
 public:
  int32_t materialPriority() const override { return 0; }
  void* materialQuery(const char*) override { return nullptr; }
  const orvix::math::Matrix44f& materialWorldMatrix() const override { return world_; }

 private:
  orvix::math::Matrix44f world_;
};

class NodeDraw : public orvix::engine::DrawContext {
 public:
  orvix::engine::MaterialSource* node() const override { return &node_; }

 private:
  mutable IdentityNode node_;
};

class PassScreen : public GLDeviceTest {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    RegisterRenderClasses();
    GLDeviceTest::SetUp();
    orvix::engine::SetFrameIntervalSource(&passScreenInterval);
    orvix::glrender::g_FrameTick = 1;
    device->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    device->Clear(true, true, false);
  }
  void TearDown() override {
    orvix::engine::SetFrameIntervalSource(nullptr);
    for (IVertexArray* array : arrays_) device->FreeVertexArray(array);
    textures_.clear();
    GLDeviceTest::TearDown();
  }
  // A texture of w×h RGBA texels, found by the name.
  void texture(const char* name, const std::vector<uint8_t>& texels, uint32_t w, uint32_t h) {
    textures_.push_back(
        device->CreateTexture(name, texels.data(), w, h, 0, 0, TEXTURE_2D | TEXTURE_NOMIPMAP));
    ASSERT_TRUE(textures_.back());
  }
  // A screen-filling quad with texture coordinates 0..1 and one colour.
  void quad(uint32_t abgr) {
    IVertexArray* array = device->AllocVertexArray(kPassVertexFormat, BUFFER_STATIC, 4);
    const PassVertex vertices[4] = {{-1, -1, 0, abgr, 0, 0},
                                    {1, -1, 0, abgr, 1, 0},
                                    {1, 1, 0, abgr, 1, 1},
                                    {-1, 1, 0, abgr, 0, 1}};
    ASSERT_TRUE(array->UpdateData(vertices, sizeof vertices));
    arrays_.push_back(array);
    device->SetStreamSource(array, 0);
  }
  // A pass on the device, fixed function without lighting or fog.
  static void plain(Pass2& pass, IGLDevice* on) {
    pass._device = on;
    pass._bEnableLight = false;
    pass._bEnableFog = false;
    pass._bEnableZTest = false;
    pass._nCullMode = 2;
  }
  void draw(Pass2& pass, const orvix::engine::DrawContext* context = nullptr) {
    ASSERT_EQ(pass.loadToDevice(nullptr, nullptr), 3u);
    ASSERT_TRUE(pass.apply(context));
    device->RenderStreams(PRIMITIVE_QUADS, 1);
  }
  void expectPixel(int x, int y, const Rgba& expected) {
    const Rgba got = pixel(x, y);
    EXPECT_TRUE(near(got, expected))
        << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2] << " " << got[3];
  }
  static void frame(uint32_t ms) {
    g_passScreenInterval = ms;
    orvix::glrender::g_FrameTick += ms;
  }

 private:
  std::vector<IVertexArray*> arrays_;
  std::vector<AutoRef<ITexture>> textures_;
};

int product(int a, int b) { return static_cast<int>(std::lround(a * b / 255.0)); }

TEST_F(PassScreen, AModulatedTexture) {
  std::vector<uint8_t> texels;
  for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {200, 100, 40, 255});
  texture("$brick", texels, 4, 4);
  quad(0xFF40FF80u);  // vertex colour (128, 255, 64)
  Pass2 pass;
  plain(pass, device.get());
  pass._nStageCount = 1;
  pass.getStage(0)->_OpColor = {2, 3, 2, 0, 1};  // modulate texture, diffuse
  pass.getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
  pass.getTextureDef(0)->addFile("$brick");
  draw(pass);
  expectPixel(32, 32, {product(200, 128), product(100, 255), product(40, 64), 255});
}

// A pass resets the units above its stages only where a draw since their
// last reset may have left something on: after a two-stage pass, a
// one-stage pass resets unit 1 (its texture no longer tints the quad);
// drawn again, it sends no reset at all and the active unit stays 0.
TEST_F(PassScreen, UnusedUnitsAreResetOnlyWhereAnEarlierDrawLeftThemOn) {
  std::vector<uint8_t> red;
  for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
  texture("$red_unit", red, 4, 4);
  quad(0xFFFFFFFFu);
  const uint32_t units = (1u << GetRenderConfig()->textureUnits) - 1;
  ASSERT_GE(GetRenderConfig()->textureUnits, 2u);
  Pass2 two;
  plain(two, device.get());
  two._nStageCount = 2;
  two.getStage(0)->_OpColor = {1, 2, 0, 0, 1};  // the vertex colour
  two.getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  two.getStage(1)->_OpColor = {2, 1, 3, 0, 1};  // times the texture
  two.getStage(1)->_OpAlpha = {1, 1, 0, 0, 1};
  two.getTextureDef(1)->addFile("$red_unit");
  draw(two);
  expectPixel(32, 32, {255, 0, 0, 255});
  EXPECT_EQ(device->TextureUnitsInUse() & units, 3u);

  Pass2 one;
  plain(one, device.get());
  one._nStageCount = 1;
  one.getStage(0)->_OpColor = {1, 2, 0, 0, 1};
  one.getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  draw(one);
  expectPixel(32, 32, {255, 255, 255, 255});
  EXPECT_EQ(device->TextureUnitsInUse() & units, 1u);
  EXPECT_EQ(device->GetActiveTextureLayer(), 1);  // unit 1 was reset

  draw(one);
  expectPixel(32, 32, {255, 255, 255, 255});
  EXPECT_EQ(device->GetActiveTextureLayer(), 0);  // no unit needed a reset
}

TEST_F(PassScreen, AnAnimatedConstantColourAtTwoTicks) {
  quad(0xFFFFFFFFu);
  std::vector<uint8_t> white(16 * 4, 255);
  texture("$white", white, 4, 4);
  Pass2 pass;
  plain(pass, device.get());
  pass._nStageCount = 1;
  pass.getStage(0)->_OpColor = {1, 4, 0, 0, 1};  // the constant colour
  pass.getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  pass.getTextureDef(0)->addFile("$white");
  pass._bEnableConstColor = true;
  pass._ConstColor[0].InsertKey(0, 0.0f);
  pass._ConstColor[0].InsertKey(1000, 1.0f);
  pass._ConstColor[2].InsertKey(0, 0.5f);
  orvix::glrender::g_FrameTick = 250;
  draw(pass);
  expectPixel(32, 32, {64, 255, 128, 255});
  orvix::glrender::g_FrameTick = 750;
  draw(pass);
  expectPixel(32, 32, {191, 255, 128, 255});
}

TEST_F(PassScreen, AlphaBlendingOverAKnownBackground) {
  Pass2 over;
  plain(over, device.get());
  quad(0x800000FFu);  // red, alpha 128, over the blue background
  over._bEnableAlphaBlend = true;
  draw(over);
  expectPixel(32, 32, {128, 0, 127, 255});
}

TEST_F(PassScreen, AScrolledTexture) {
  // Left half red, right half green, repeated. On the OpenGL device a
  // texture transform switches on coordinate generation from the object
  // planes, so s is the quad's x: pixel 8 samples s = -0.75 (texel 0's
  // centre) and pixel 24 s = -0.25 (texel 1's). Nearest filtering: the
  // pixel's centre lies half a pixel past the texel's, which a linear
  // filter would blend a little with its neighbour.
  texture("$halves", {255, 0, 0, 255, 0, 255, 0, 255}, 2, 1);
  quad(0xFFFFFFFFu);
  Pass2 pass;
  plain(pass, device.get());
  pass._nStageCount = 1;
  pass.getStage(0)->_OpColor = {1, 3, 0, 0, 1};
  pass.getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
  orvix::engine::TextureDef2* def = pass.getTextureDef(0);
  def->addFile("$halves");
  def->_nFilterMin = def->_nFilterMag = 0;
  def->setTransform(1, 0, 0.5f, 0, 1, 0);
  draw(pass);
  expectPixel(8, 32, {255, 0, 0, 255});
  expectPixel(24, 32, {0, 255, 0, 255});
  frame(1000);  // scrolled by half the texture
  draw(pass);
  expectPixel(8, 32, {0, 255, 0, 255});
  expectPixel(24, 32, {255, 0, 0, 255});
}

TEST_F(PassScreen, TheLightDirectionAsTextureFactor) {
  std::vector<uint8_t> white(16 * 4, 255);
  texture("$white2", white, 4, 4);
  quad(0xFFFFFFFFu);
  Pass2 pass;
  plain(pass, device.get());
  pass._nStageCount = 1;
  pass.getStage(0)->_OpColor = {1, 13, 0, 0, 1};
  pass.getStage(0)->_OpAlpha = {1, 2, 0, 0, 1};
  pass.getTextureDef(0)->addFile("$white2");
  pass._bSetLightDirToTFactor = true;
  NodeDraw context;
  draw(pass, &context);
  expectPixel(32, 32, {200, 200, 200, 255});
}

// A batch drawn through a collector: world, view and projection.
class BatchDraw : public orvix::engine::DrawContext {
 public:
  orvix::math::Matrix44f world;
  orvix::math::Matrix44f view;  // world to camera
  orvix::math::Matrix44f camera;
  orvix::math::Matrix44f projection;
  const orvix::math::Matrix44f* worldMatrix() const override { return &world; }
  const orvix::math::Matrix44f* projectionMatrix() const override { return &projection; }
  const orvix::math::Matrix44f* viewMatrix() const override { return &camera; }
  const orvix::math::Matrix44f* inverseViewMatrix() const override { return &view; }
};

// The position through the world-view-projection rows in c0 to c3, the
// colour from c4, the texture coordinate passed on.
constexpr const char* kAutomaticVertex =
    "vs_2_0\ndcl_position v0\ndcl_texcoord0 v1\n"
    "dp4 oPos.x, v0, c0\ndp4 oPos.y, v0, c1\ndp4 oPos.z, v0, c2\ndp4 oPos.w, v0, c3\n"
    "mov oD0, c4\nmov oT0, v1\n";

// The program takes world × view × projection (code 22) and the material's
// diffuse colour (code 30) from the pass. The world halves the quad and
// moves it right by 1, the view moves it back left by 0.5: it covers the
// right half of the window only when both are applied in that order. Stage
// 0 keeps the fixed function: the texture modulated by the program's colour.
TEST_F(PassScreen, AVertexProgramFedWithAutomaticConstants) {
  std::vector<uint8_t> texels;
  for (int i = 0; i < 16; ++i) texels.insert(texels.end(), {200, 100, 255, 255});
  texture("$programmed", texels, 4, 4);
  quad(0xFF000000u);  // black vertices: only the program's colour shows
  auto program = std::make_unique<OGL_GPUProgram2>();
  program->setFileName("automatic.vs.lua");
  program->type = 0;
  program->syntaxCode = "asm";
  program->entry = "main";
  program->source = kAutomaticVertex;
  program->addConstantAsmDef("WorldViewProj", 22, "", 4, 0);
  program->addConstantAsm("Diffuse", 30, 4);
  ASSERT_TRUE(program->Compile());
  program->setState(3);

  Pass2 pass;
  plain(pass, device.get());
  pass._nStageCount = 1;
  pass.getStage(0)->_OpColor = {2, 3, 2, 0, 1};  // modulate texture, diffuse
  pass.getStage(0)->_OpAlpha = {1, 3, 0, 0, 1};
  pass.getTextureDef(0)->addFile("$programmed");
  pass._Material.diffuse[0] = 1.0f;
  pass._Material.diffuse[1] = 0.5f;
  pass._Material.diffuse[2] = 0.25f;
  pass._vertexProgram = program.get();

  BatchDraw batch;
  float world[16] = {0.5f, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  batch.world = orvix::math::Matrix44f(world);
  batch.view.MakeTranslation(-0.5f, 0.0f, 0.0f);
  orvix::math::InvertMatrix44(batch.camera, batch.view);
  draw(pass, &batch);
  expectPixel(48, 32, {200, 50, 64, 255});  // (200, 100, 255) × (1, 0.5, 0.25)
  expectPixel(60, 10, {200, 50, 64, 255});
  expectPixel(16, 32, {0, 0, 255, 255});  // the background
  expectPixel(28, 50, {0, 0, 255, 255});

  // A new diffuse colour reaches the program at the next apply.
  device->Clear(true, true, false);
  pass._Material.diffuse[1] = 1.0f;
  draw(pass, &batch);
  expectPixel(48, 32, {200, 100, 64, 255});
  device->UnbindGPUProgram(0);
  pass._vertexProgram = nullptr;
}

}  // namespace
}  // namespace orvix::test
