// The node colour and highlight callbacks on material passes and on
// old-style shader passes: what they change between begin and end, and
// that end puts every state back; the glow pass only from a ready glow
// material.
#include <gtest/gtest.h>

#include <cstring>

#include "orvix/engine/view_scripts.h"
#include "render_queue_draw_fixture.h"
#include "script/lua_manager.h"
#include "shared_render_steps_removal.h"

namespace orvix::test {
namespace {

using orvix::engine::DefaultHilightCallback;
using orvix::engine::DefaultNodeColorCallback;

// The pass settings the callbacks touch, for before/after comparisons.
struct PassState {
  bool light, blend, zWrite, alphaTest;
  int32_t alphaFunc, src, dest, zFunc;
  float alphaRef;
  orvix::glrender::Material material;
  bool operator==(const PassState& o) const {
    return light == o.light && blend == o.blend && zWrite == o.zWrite && alphaTest == o.alphaTest &&
           alphaFunc == o.alphaFunc && src == o.src && dest == o.dest && zFunc == o.zFunc &&
           alphaRef == o.alphaRef && std::memcmp(&material, &o.material, sizeof material) == 0;
  }
};
PassState stateOf(const Pass2& p) {
  return {p._bEnableLight, p._bEnableAlphaBlend, p._bEnableZWrite, p._bEnableAlphaTest,
          p._nAlphaFunc,   p._nSrcBlend,         p._nDestBlend,    p._nZFunc,
          p._fAlphaRef,    p._Material};
}

class GlowProgram : public orvix::glrender::GPUProgram2 {};

// Notes the emission of the pass it is drawn with.
class EmissionDatas : public LabelledDatas {
 public:
  using LabelledDatas::LabelledDatas;
  void renderRaw(orvix::glrender::IRenderDevice* device, Pass2* pass) override {
    if (pass != nullptr)
      for (int i = 0; i < 4; ++i) emission.push_back(pass->_Material.emission[i]);
    LabelledDatas::renderRaw(device, pass);
  }
  std::vector<float> emission;
};

class CallbackTest : public QueueDrawTest {
 protected:
  void TearDown() override {
    DefaultHilightCallback::instance().releaseGlowMaterials();
    removeSharedRenderSteps();  // the engine's script registration joined them
    QueueDrawTest::TearDown();
  }
  // The first entry of bucket 1's state list.
  RenderQueueEntry* firstEntry() { return collector->bucket(1)._byState.front().second; }
};

TEST_F(CallbackTest, NodeColourTintsAndFadesAMaterialPassAndRestoresIt) {
  struct Case {
    const char* label;
    Color4 color;
    bool lit;
    bool blendsDuring;
  };
  const Case cases[] = {
      {"half transparent", {1, 1, 1, 0.5f}, true, true},
      {"tinted", {1, 0.5f, 0.5f, 1}, true, false},
      {"unlit pass, faded", {0.5f, 1, 1, 0.25f}, false, true},
  };
  DefaultNodeColorCallback& callback = DefaultNodeColorCallback::instance();
  for (const Case& c : cases) {
    collector->clear();
    auto node = create<Node>("Node");
    node->setNodeColor(c.color);
    ASSERT_EQ(node->findRenderCallback("nodecolor"), &callback) << c.label;
    QueuePassSetup setup;
    setup.alphaTest = true;
    Skin2::Ref skin = makeSkin2(1, setup);
    Pass2* pass = skin->getChosenTechnique()->getPass(0);
    pass->_bEnableLight = c.lit;
    pass->_Material.diffuse[0] = 0.8f;
    queueSkin2("n", 1, 2, skin.get(), node.get());
    device->SetAmbientLight(0x10203040u, false);
    const PassState before = stateOf(*pass);
    callback.begin(device, firstEntry(), pass, collector.get());
    EXPECT_EQ(pass->_bEnableAlphaBlend, c.blendsDuring) << c.label;
    if (c.blendsDuring) {
      EXPECT_EQ(pass->_nSrcBlend, 4) << c.label;
      EXPECT_EQ(pass->_nDestBlend, 10) << c.label;
      EXPECT_EQ(pass->_nAlphaFunc, 0) << c.label;
      EXPECT_FALSE(pass->_bEnableAlphaTest) << c.label;
      EXPECT_EQ(pass->_nZFunc, 0) << c.label;
    }
    EXPECT_FLOAT_EQ(pass->_Material.diffuse[0], 0.8f * c.color.x) << c.label;
    EXPECT_FLOAT_EQ(pass->_Material.diffuse[1], c.color.y) << c.label;
    EXPECT_TRUE(pass->_bEnableLight) << c.label;
    if (!c.lit) EXPECT_EQ(device->GetAmbientLight(), 0xFFFFFFFFu) << c.label;
    callback.end(device, firstEntry(), pass, collector.get());
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    EXPECT_EQ(device->GetAmbientLight(), 0x10203040u) << c.label;
    collector->clear();
  }
  // Back to white: the callback is detached.
  auto node = create<Node>("Node");
  node->setNodeColor({1, 0.5f, 1, 1});
  node->setNodeColor({1, 1, 1, 1});
  EXPECT_EQ(node->findRenderCallback("nodecolor"), nullptr);
}

TEST_F(CallbackTest, NodeColourAddsAModulatingStageToAShaderPassAndRestoresIt) {
  orvix::glrender::IShader* shader = makeShader("tinted", false, true);
  orvix::glrender::ShaderPassDesc& desc = shader->GetPass(0)->Desc();
  desc.SetNumberStages(1);
  desc.SetConst(0, 0.5f, 0.5f, 0.5f, 1.0f);
  desc.SetZWriteEnable(true);
  auto node = create<Node>("Node");
  node->setNodeColor({1, 0.5f, 0.25f, 0.5f});
  queueShader("old", 1, 2, shader, node.get());
  DefaultNodeColorCallback& callback = DefaultNodeColorCallback::instance();
  callback.begin(device, firstEntry(), nullptr, collector.get());
  EXPECT_EQ(desc.GetNumberStages(), 2);
  EXPECT_FLOAT_EQ(desc.GetConst(0)[1], 0.25f);  // the last stage's colour tinted
  EXPECT_FLOAT_EQ(desc.GetConst(1)[2], 0.25f);  // the new stage holds the colour
  int op = 0, a1 = 0, a2 = 0, a3 = 0, scale = 0;
  desc.GetColorOp(1, &op, &a1, &a2, &a3, &scale);
  EXPECT_EQ((std::vector<int>{op, a1, a2, scale}), (std::vector<int>{2, 1, 4, 1}));
  EXPECT_TRUE(desc.GetAlphaEnable());
  EXPECT_EQ(desc.GetAlphaSrcBlend(), 4);
  EXPECT_EQ(desc.GetAlphaDestBlend(), 10);
  EXPECT_FALSE(desc.GetAlphaTestEnable());
  EXPECT_FALSE(desc.GetZWriteEnable());
  callback.end(device, firstEntry(), nullptr, collector.get());
  EXPECT_EQ(desc.GetNumberStages(), 1);
  EXPECT_FLOAT_EQ(desc.GetConst(0)[1], 0.5f);
  EXPECT_FALSE(desc.GetAlphaEnable());
  EXPECT_TRUE(desc.GetAlphaTestEnable());
  EXPECT_TRUE(desc.GetZWriteEnable());
}

TEST_F(CallbackTest, HilightUsesTheEmissionWithoutAReadyGlowAndRestores) {
  struct Case {
    const char* label;
    bool blend;
    uint32_t glowState;  // 0: no glow material
    bool glows;
  };
  const Case cases[] = {
      {"no glow material", false, 0, false},
      // The glow material failed to load (its pixel program missing):
      // drawing with it would draw the entry again with the wrong state.
      {"glow not ready", false, 2, false},
      {"glow ready", false, 3, true},
      {"blended pass", true, 3, false},
  };
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  orvix::engine::Hilight_SetEmission(0.2f, 0.3f, 0.4f);
  Skin2::Ref glow = makeSkin2(8);
  passNames[glow->getChosenTechnique()->getPass(0)] = "glow";
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);
  for (const Case& c : cases) {
    collector->clear();
    hilight.glowMaterials[0] = c.glowState != 0 ? glow : Skin2::Ref();
    hilight.glowLoadStates[0] = c.glowState;
    QueuePassSetup setup;
    setup.blend = c.blend;
    Skin2::Ref skin = makeSkin2(1, setup);
    Pass2* pass = skin->getChosenTechnique()->getPass(0);
    pass->_Material.diffuse[0] = 0.3f;
    const PassState before = stateOf(*pass);
    hilight.begin(device, nullptr, pass, collector.get());
    if (c.glows) {
      EXPECT_TRUE(stateOf(*pass) == before) << c.label;
    } else {
      EXPECT_FLOAT_EQ(pass->_Material.emission[1], 0.3f) << c.label;
      EXPECT_FLOAT_EQ(pass->_Material.diffuse[0], 1.0f) << c.label;
    }
    hilight.end(device, nullptr, pass, collector.get());
    EXPECT_TRUE(stateOf(*pass) == before) << c.label;

    queueSkin2("lit", 1, c.blend ? 4 : 2, skin.get(), node.get());
    run();
    if (c.glows)
      EXPECT_EQ(draws(), drawn({"lit", "lit glow"})) << c.label;
    else
      EXPECT_EQ(draws(), drawn({"lit"})) << c.label;
  }
  node->removeRenderCallback(&hilight);
  orvix::engine::Hilight_SetEmission(0.1f, 0.1f, 0.1f);
}

TEST_F(CallbackTest, HilightPassesTheGlowColourToTheGlowProgram) {
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  Skin2::Ref glow = makeSkin2(8);
  Pass2* glowPass = glow->getChosenTechnique()->getPass(0);
  registerOnce<GlowProgram>("GlowProgram");
  glowPass->_pixelProgram = create<orvix::glrender::GPUProgram2>("GlowProgram");
  hilight.glowMaterials[1] = glow;
  hilight.glowLoadStates[1] = 3;
  orvix::engine::SetProgramConstantLookup([](orvix::glrender::GPUProgram2*, const char* name) {
    return std::strcmp(name, "vColor_GlowExpon") == 0 ? 6 : -1;
  });
  orvix::engine::Hilight_SetGlowColor(0, 1, 0);
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);
  Skin2::Ref character = makeSkin2(1);
  character->_nType = 6;  // takes the character glow
  queueSkin2("hero", 1, 2, character.get(), node.get());
  run();
  EXPECT_EQ(only({"SetShaderConstantF"}),
            (std::vector<std::string>{"SetShaderConstantF 1 6 0 1 0 2.5"}));
  orvix::engine::SetProgramConstantLookup(nullptr);
  orvix::engine::Hilight_SetGlowColor(1.0f, 0.9f, 0.8f);
  glowPass->_pixelProgram = nullptr;
  node->removeRenderCallback(&hilight);
}

// The three functions as the engine's master registration makes them, called
// from a script: the highlighted opaque pass gets a glow whose program sees
// the script's colour and exponent, a blended pass draws with the script's
// emission, and the pass is itself again after the draw.
TEST_F(CallbackTest, HilightFunctionsCalledFromLuaDriveTheGlowAndTheEmission) {
  orvix::engine::registerEngineScripts();  // the first call of the process registers
  LuaManager* lua = LuaManager::getInstance();
  ASSERT_TRUE(
      lua->DoString("Hilight_SetEmission(0.5, 0.25, 0.125)\n"
                    "Hilight_SetGlowExpon(4)\n"
                    "Hilight_SetGlowColor(0, 0.5, 1)\n"));
  const orvix::engine::HilightParameters& parameters = orvix::engine::GetHilightParameters();
  EXPECT_EQ((std::vector<float>(parameters.emission, parameters.emission + 4)),
            (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0f}));
  EXPECT_FLOAT_EQ(parameters.glowExponent, 4.0f);
  EXPECT_EQ((std::vector<float>(parameters.glowColor, parameters.glowColor + 3)),
            (std::vector<float>{0.0f, 0.5f, 1.0f}));

  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  Skin2::Ref glow = makeSkin2(8);
  Pass2* glowPass = glow->getChosenTechnique()->getPass(0);
  passNames[glowPass] = "glow";
  registerOnce<GlowProgram>("GlowProgram");
  glowPass->_pixelProgram = create<orvix::glrender::GPUProgram2>("GlowProgram");
  hilight.glowMaterials[0] = glow;
  hilight.glowLoadStates[0] = 3;
  orvix::engine::SetProgramConstantLookup([](orvix::glrender::GPUProgram2*, const char* name) {
    return std::strcmp(name, "vColor_GlowExpon") == 0 ? 6 : -1;
  });
  auto node = create<Node>("Node");
  node->addRenderCallback(&hilight);

  Skin2::Ref opaque = makeSkin2(1);
  queueSkin2("opaque", 1, 2, opaque.get(), node.get());
  run();
  EXPECT_EQ(draws(), drawn({"opaque", "opaque glow"}));
  EXPECT_EQ(only({"SetShaderConstantF"}),
            (std::vector<std::string>{"SetShaderConstantF 1 6 0 0.5 1 4"}));

  collector->clear();
  QueuePassSetup blend;
  blend.blend = true;
  Skin2::Ref blended = makeSkin2(2, blend);
  Pass2* blendedPass = blended->getChosenTechnique()->getPass(0);
  const PassState before = stateOf(*blendedPass);
  EmissionDatas batch("blended", &passNames);
  collector->queueSkin2Batch(&batch, identity, identity, blended.get(), node.get(), 1, 4, 5.0f, 2,
                             0, orvix::engine::TextureRef());
  run();
  EXPECT_EQ(draws(), drawn({"blended"}));
  EXPECT_EQ(batch.emission, (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0f}));
  EXPECT_TRUE(stateOf(*blendedPass) == before);
  collector->clear();

  ASSERT_TRUE(
      lua->DoString("Hilight_SetEmission(0.1, 0.1, 0.1) Hilight_SetGlowExpon(2.5)"
                    " Hilight_SetGlowColor(1.0, 0.9, 0.8)"));
  orvix::engine::SetProgramConstantLookup(nullptr);
  glowPass->_pixelProgram = nullptr;
  node->removeRenderCallback(&hilight);
}

TEST_F(CallbackTest, HilightLightsAShaderPassWithTheEmissionAndRestoresIt) {
  orvix::glrender::IShader* shader = makeShader("lit", false, false);
  orvix::glrender::ShaderPassDesc& desc = shader->GetPass(0)->Desc();
  desc.SetLightEnable(false);
  desc.SetColorOp(0, 1, 3, 0, 0, 2);
  orvix::glrender::Material material;
  material.diffuse[0] = 0.25f;
  desc.SetMaterial(material);
  auto node = create<Node>("Node");
  queueShader("old", 1, 2, shader, node.get());
  DefaultHilightCallback& hilight = DefaultHilightCallback::instance();
  hilight.begin(device, firstEntry(), nullptr, collector.get());
  EXPECT_TRUE(desc.GetLightEnable());
  EXPECT_FLOAT_EQ(desc.GetMaterial().diffuse[0], 1.0f);
  EXPECT_FLOAT_EQ(desc.GetMaterial().emission[0], 0.1f);
  int op = 0, a1 = 0, a2 = 0, a3 = 0, scale = 0;
  desc.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
  EXPECT_EQ((std::vector<int>{op, a1, a2, a3, scale}), (std::vector<int>{2, 1, 3, 1, 2}));
  hilight.end(device, firstEntry(), nullptr, collector.get());
  EXPECT_FALSE(desc.GetLightEnable());
  EXPECT_FLOAT_EQ(desc.GetMaterial().diffuse[0], 0.25f);
  desc.GetColorOp(0, &op, &a1, &a2, &a3, &scale);
  EXPECT_EQ((std::vector<int>{op, a1, a2, a3, scale}), (std::vector<int>{1, 3, 0, 0, 2}));
}

}  // namespace
}  // namespace orvix::test
