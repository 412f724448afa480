// The material variants: built once from the template factories (and again
// after clear), each factory run with its own material in
// "orvix_load".skin2 and nil there afterwards, a script error logged and
// not retried, and the variant chosen for every material kind and first
// pass, for old-style skins and for outlines. The sample's outline
// factories build the outline variants the program asks for.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/technique2.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/tex_map.h"
#include "script_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::FoggedOptimize;
using orvix::engine::Skin2;

// Factories for every variant: each counts its run and names its pass.
const char* const kVariantFactories = R"lua(
variantRuns = 0
local function factory(label)
  return function()
    variantRuns = variantRuns + 1
    local pass = orvix_load.skin2:addNewTech("default"):addPass()
    pass._fAlphaRef = variantRuns
  end
end
for _, s in ipairs({"Opacity", "CharacterGPU", "AlphaTest", "BBWindGrass", "WindGrass"}) do
  _G["createSkin2_Fogged" .. s] = factory("Fogged" .. s)
  _G["createSkin2_ProjectShadow" .. s] = factory("ProjectShadow" .. s)
end
for _, s in ipairs({"Opacity", "CharacterGPU"}) do
  _G["createSkin2_Outline" .. s] = factory("Outline" .. s)
  _G["createSkin2_OutlineAlphaTest" .. s] = factory("OutlineAlphaTest" .. s)
end
)lua";

// Fixture for the variants held by the FoggedOptimize singleton. Each test starts with the
// counting factories defined as Lua globals and with nothing built. The tests call checkInited
// themselves, so a test can first replace a factory and have the build pick up the replacement.
class FoggedOptimizeTest : public MaterialScriptTest {
 protected:
  void SetUp() override {
    MaterialScriptTest::SetUp();
    run(kVariantFactories);
    // The singleton outlives a single test, and checkInited does nothing once the variants are
    // built. Without this clear, a test could go on using variants made from an earlier test's
    // factories.
    FoggedOptimize::instance().clear();
  }
  void TearDown() override {
    // Done before the base fixture goes down: choosing an outline can leave a texture from this
    // test's device on a variant's pass, and the singleton would otherwise hold on to it.
    FoggedOptimize::instance().clear();
    MaterialScriptTest::TearDown();
  }
  // A material of the kind with one pass, as the flags say.
  Skin2::Ref material(uint32_t kind, bool alphaTest, bool alphaBlend, bool program) {
    // The kernel creates objects by class name, so the class is registered before "Skin2" is asked
    // for.
    Skin2::registerClass();
    Skin2::Ref skin(dynamic_cast<Skin2*>(q5Kernel_CreateObject("Skin2").get()));
    skin->_nType = kind;
    orvix::engine::Pass2* pass = skin->addNewTech("default")->addPass();
    pass->_bEnableAlphaTest = alphaTest;
    pass->_bEnableAlphaBlend = alphaBlend;
    // Only the presence of a vertex program matters to the choice; it is what separates
    // "character" from "character on the GPU" in the cases below.
    if (program) pass->_vertexProgram = device_->addProgram("vs").get();
    // Takes whatever stageTexture holds at this moment, so a test that checks textures sets that
    // field before it calls material().
    pass->setStageTexture(0, stageTexture.get());
    return skin;
  }

  // The outline each material kind and first pass chooses, of the built
  // variants.
  struct OutlineCase {
    const char* name;
    uint32_t kind;
    bool alphaTest;
    // Points into the singleton without owning the material, so it is good only until the next
    // clear().
    Skin2* expected;
  };
  // Reads the variants at the time of the call, so checkInited has to run first. Index 0 is the
  // Opacity outline and index 1 the CharacterGPU one; kinds 6 and 13 share index 1, with no vertex
  // program needed for it.
  static std::vector<OutlineCase> outlineCases() {
    const FoggedOptimize& variants = FoggedOptimize::instance();
    return {{"plain", 0, false, variants.outline(0)},
            {"character", 6, false, variants.outline(1)},
            {"second character kind", 13, false, variants.outline(1)},
            {"tested", 0, true, variants.outlineAlphaTest(0)},
            {"tested character", 6, true, variants.outlineAlphaTest(1)}};
  }

  // Put on stage 0 of every material that material() makes. The tests compare it by pointer to see
  // whether a chooser handed on the material's own texture or left it alone.
  AutoRef<StateTexture> stageTexture;
};

// The factories store the running count in _fAlphaRef, so each variant carries the position at
// which it was built, and the order can be checked afterwards without a log.
TEST_F(FoggedOptimizeTest, BuildsOnceWithEachFactoryAndKeepsNoHandleInTheLoadTable) {
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  EXPECT_TRUE(variants.inited());
  EXPECT_EQ(number("variantRuns"), 14);  // 5 fogged, 5 shadow, 2 + 2 outlines
  ASSERT_EQ(variants.fogged().size(), 5u);
  ASSERT_EQ(variants.projectShadow().size(), 5u);
  for (int i = 0; i < FoggedOptimize::kSuffixCount; ++i) {
    const std::string suffix = FoggedOptimize::kSuffixes[i];
    // The object name carries the factory's global name. At i = 2 the suffix is AlphaTest, which
    // gives "Skin2[createSkin2_FoggedAlphaTest]".
    EXPECT_STREQ(variants.fogged()[i]->GetObjectName(),
                 ("Skin2[createSkin2_Fogged" + suffix + "]").c_str());
    EXPECT_STREQ(variants.projectShadow()[i]->GetObjectName(),
                 ("Skin2[createSkin2_ProjectShadow" + suffix + "]").c_str());
    // Each ran its own factory, in suffix order.
    EXPECT_FLOAT_EQ(variants.fogged()[i]->getChosenTechnique()->getPass(0)->_fAlphaRef, i + 1);
    // The five fogged variants take runs 1 to 5, so the shadow ones start at 6: at i = 2 the
    // fogged variant holds 3 and the shadow variant 8.
    EXPECT_FLOAT_EQ(variants.projectShadow()[i]->getChosenTechnique()->getPass(0)->_fAlphaRef,
                    i + 6);
  }
  EXPECT_NE(variants.defaultMaterial(), nullptr);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(variants.outline(i), nullptr);
    EXPECT_NE(variants.outlineAlphaTest(i), nullptr);
  }
  EXPECT_TRUE(isNil("orvix_load.skin2")) << "no script keeps a material that clear frees";

  variants.checkInited();
  EXPECT_EQ(number("variantRuns"), 14) << "built once";
  variants.clear();
  EXPECT_FALSE(variants.inited());
  EXPECT_TRUE(variants.fogged().empty());
  EXPECT_EQ(variants.defaultMaterial(), nullptr);
  variants.checkInited();
  // clear() drops the materials but not the Lua counter, so the second build adds its 14 runs to
  // the first 14.
  EXPECT_EQ(number("variantRuns"), 28) << "built again after clear";
}

TEST_F(FoggedOptimizeTest, AScriptErrorIsLoggedAndNotRetried) {
  // Replaces one of the fixture's factories before the build. AlphaTest is third in suffix order,
  // so Opacity and CharacterGPU have already counted themselves when the error is raised, and the
  // replacement itself never counts.
  run("function createSkin2_FoggedAlphaTest() error('broken factory') end");
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  // A failed build still counts as initialised, and this is what keeps the second checkInited
  // below from running the factories again.
  EXPECT_TRUE(variants.inited());
  EXPECT_TRUE(logged("[LUA]error occurred when call FoggedOptimize::checkInited"));
  EXPECT_TRUE(logged("broken factory"));
  EXPECT_EQ(number("variantRuns"), 2) << "the steps after the error did not run";
  variants.checkInited();
  EXPECT_EQ(number("variantRuns"), 2) << "not retried";
  // The load table is emptied on the error path too, not only after a full build.
  EXPECT_TRUE(isNil("orvix_load.skin2"));
}

TEST_F(FoggedOptimizeTest, EachKindAndFirstPassChoosesItsVariant) {
  stageTexture = device_->add("$stage0");
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  // The values are indices into fogged() and projectShadow(), in suffix order. kNone stands for a
  // null result and is not a valid index.
  enum Result {
    kNone = -1,
    kOpacity = 0,
    kCharacter = 1,
    kAlphaTest = 2,
    kBillboard = 3,
    kWind = 4
  };
  // One row per material, with the variant and texture expected from each chooser. The two do not
  // always agree: a blended material gets no fogged variant but still casts the Opacity shadow,
  // and kind 13 with a program takes Opacity for fog but CharacterGPU for the shadow. For wind
  // grass the kind wins over the alpha test. A shadow can also hand on the texture while using the
  // Opacity variant, as the tested character does.
  const struct {
    const char* name;
    uint32_t kind;
    bool alphaTest, alphaBlend, program;
    int fogged;
    bool foggedTexture;
    int shadow;
    bool shadowTexture;
  } cases[] = {
      {"plain", 0, false, false, false, kOpacity, false, kOpacity, false},
      {"alpha tested", 0, true, false, false, kAlphaTest, true, kAlphaTest, true},
      {"blended", 0, false, true, false, kNone, false, kOpacity, false},
      {"blended and tested", 0, true, true, false, kAlphaTest, true, kAlphaTest, true},
      {"billboard grass", 10, false, false, false, kBillboard, true, kBillboard, true},
      {"wind grass", 7, true, false, false, kWind, true, kWind, true},
      {"character", 6, true, false, false, kOpacity, false, kOpacity, true},
      {"character on the GPU", 6, false, false, true, kCharacter, false, kCharacter, true},
      {"second character kind", 13, false, false, true, kOpacity, false, kCharacter, true},
      {"second character kind, tested", 13, true, false, false, kAlphaTest, true, kOpacity, true},
  };
  for (const auto& c : cases) {
    Skin2::Ref skin = material(c.kind, c.alphaTest, c.alphaBlend, c.program);
    FoggedOptimize::TextureRef texture;
    Skin2* fogged = variants.chooseFogged(skin.get(), texture);
    // The kNone test comes first so that -1 is never used as an index.
    EXPECT_EQ(fogged, c.fogged == kNone ? nullptr : variants.fogged()[c.fogged].get()) << c.name;
    EXPECT_EQ(texture.get(), c.foggedTexture ? stageTexture.get() : nullptr) << c.name;
    // Reset between the calls, or a texture left by chooseFogged would satisfy the shadow check
    // even if chooseProjectShadow had set nothing.
    texture = nullptr;
    Skin2* shadow = variants.chooseProjectShadow(skin.get(), texture);
    EXPECT_EQ(shadow, variants.projectShadow()[c.shadow].get()) << c.name;
    EXPECT_EQ(texture.get(), c.shadowTexture ? stageTexture.get() : nullptr) << c.name;
  }
  FoggedOptimize::TextureRef untouched;
  // With no material at all, both choosers fall back to the Opacity variant.
  EXPECT_EQ(variants.chooseFogged(nullptr, untouched), variants.fogged()[0].get());
  EXPECT_EQ(variants.chooseProjectShadow(nullptr, untouched), variants.projectShadow()[0].get());
}

// An old-style shader whose first pass the test holds.
class OldShader : public orvix::glrender::IShader {
 public:
  using IShader::IShader;
  // Gives null for index 0 as well until a test fills in the pass.
  orvix::glrender::IShaderPass* GetPass(int index) override {
    return index == 0 ? first.get() : nullptr;
  }
  std::unique_ptr<orvix::glrender::IShaderPass> first;
};

TEST_F(FoggedOptimizeTest, OldSkinsChooseByTheirFirstPassAndGroup) {
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  OldShader shader("old", device_.get());
  shader.first.reset(orvix::glrender::CreateShaderPass(device_.get()));
  orvix::glrender::IShaderPass* pass = shader.first.get();
  ASSERT_NE(pass, nullptr);
  FoggedOptimize::GroupList groups;
  FoggedOptimize::TextureRef texture;
  // No shader is treated like a shader whose first pass is not alpha tested: both get Opacity.
  EXPECT_EQ(variants.chooseFoggedForOldSkin(nullptr, groups, texture), variants.fogged()[0].get());
  EXPECT_EQ(variants.chooseFoggedForOldSkin(&shader, groups, texture), variants.fogged()[0].get())
      << "not alpha tested";
  // The flag alone is not enough: with an empty group list there is no texture to test, so the
  // choice stays Opacity and the texture stays null.
  pass->Desc().SetAlphaTestEnable(true);
  EXPECT_EQ(variants.chooseProjectShadowForOldSkin(&shader, groups, texture),
            variants.projectShadow()[0].get())
      << "no group";
  EXPECT_EQ(texture.get(), nullptr);

  // A group whose layer 0 shows a texture: the alpha-tested variant draws
  // with it.
  orvix::glrender::RegisterRenderClasses();
  AutoRef<orvix::glrender::TexMapGroup> group(q5Kernel_CreateObject("TexMapGroup"));
  AutoRef<orvix::glrender::INormalTexMap> map(q5Kernel_CreateObject("INormalTexMap"));
  ASSERT_TRUE(group && map);
  AutoRef<StateTexture> leaves = device_->add("$leaves");
  map->SetTexture(AutoRef<ITexture>(leaves.get()));
  // The layer count is set before layer 0 is filled.
  group->SetlayerCount(1);
  group->SetlayerTexMap(0, map.get());
  groups.push_back(group);
  // Index 2 is AlphaTest. Now both conditions hold, an alpha-tested first pass and a group that
  // supplies a texture, and the texture comes from the group's map instead of from the shader.
  EXPECT_EQ(variants.chooseFoggedForOldSkin(&shader, groups, texture), variants.fogged()[2].get());
  EXPECT_EQ(texture.get(), leaves.get());
  texture = nullptr;
  EXPECT_EQ(variants.chooseProjectShadowForOldSkin(&shader, groups, texture),
            variants.projectShadow()[2].get());
  EXPECT_EQ(texture.get(), leaves.get());
  // The group stays in the list, so this shows the other half of the rule: a texture without the
  // alpha test also gives Opacity.
  pass->Desc().SetAlphaTestEnable(false);
  texture = nullptr;
  EXPECT_EQ(variants.chooseFoggedForOldSkin(&shader, groups, texture), variants.fogged()[0].get());
  EXPECT_EQ(texture.get(), nullptr) << "untouched";
}

TEST_F(FoggedOptimizeTest, OutlinesTakeTheConfiguredColourAndWidth) {
  stageTexture = device_->add("$cutout");
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  orvix::engine::Skin2Config& config = orvix::engine::Skin2Config::getInstance();
  // The configuration is shared by the whole process, so the values are saved here and put back at
  // the end.
  const auto savedColour = config._vCartoonOutlineColor;
  const float savedWidth = config._fCartoonOutlineWidth;
  // Set after the variants were built, so the new values can reach a pass only through
  // chooseOutline. The three components differ, so that reading the wrong one would show in the
  // check of the middle component.
  config._vCartoonOutlineColor = {0.25f, 0.5f, 0.75f};
  config._fCartoonOutlineWidth = 0.01f;
  for (const OutlineCase& c : outlineCases()) {
    Skin2::Ref skin = material(c.kind, c.alphaTest, false, false);
    orvix::engine::Pass2* pass = variants.chooseOutline(skin.get());
    ASSERT_NE(pass, nullptr) << c.name;
    // The pass returned belongs to the shared variant, not to the material passed in; "character"
    // and "second character kind" get the same one.
    EXPECT_EQ(pass, c.expected->getChosenTechnique()->getPass(0)) << c.name;
    EXPECT_FLOAT_EQ(pass->_Material.diffuse[1], 0.5f) << c.name;
    // The outline width travels in the material's shininess.
    EXPECT_FLOAT_EQ(pass->_Material.shininess, 0.01f) << c.name;
    if (c.alphaTest) EXPECT_EQ(pass->stageTexture(0).get(), stageTexture.get()) << c.name;
  }
  config._vCartoonOutlineColor = savedColour;
  config._fCartoonOutlineWidth = savedWidth;
}

// The sample's script tables (data/client-sample/script/sample_tables.lua)
// in place of the fixture's outline factories: each of the four outline
// variants is one pass that draws the batch's back faces lit, depth tested
// and written, in its lit colour; the alpha-tested ones take the alpha of
// the batch's texture, which chooseOutline puts on their stage 0, and test
// it against one half. Every global the file made goes again.
TEST_F(FoggedOptimizeTest, TheSamplesOutlineFactoriesDrawTheBackFacesInTheLitColour) {
  std::ifstream in(std::string(ORVIX_SAMPLE_SCRIPTS) + "/sample_tables.lua", std::ios::binary);
  const std::string tables((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as an empty string, and the test stops here instead of
  // failing later on missing variants.
  ASSERT_NE(tables.find("OutlineAlphaTestCharacterGPU"), std::string::npos);
  // With the fixture's outline factories gone, the outline variants can come only from the
  // sample's tables. The snapshot of global names is taken after that removal, so the sample's
  // factories count as new. The snapshot table is already a global when the loop runs, so it lists
  // its own name too.
  run("for _, s in ipairs({'Opacity', 'CharacterGPU'}) do\n"
      "  _G['createSkin2_Outline' .. s] = nil\n"
      "  _G['createSkin2_OutlineAlphaTest' .. s] = nil\n"
      "end\n"
      "sampleTablesBefore = {}\n"
      "for name in pairs(_G) do sampleTablesBefore[name] = true end\n");
  run(tables);
  stageTexture = device_->add("$cutout");
  FoggedOptimize& variants = FoggedOptimize::instance();
  variants.checkInited();
  for (const OutlineCase& c : outlineCases()) {
    ASSERT_NE(c.expected, nullptr) << c.name;
    // Checked before the pass is read through it below; a variant whose factory added no technique
    // stops the test here.
    ASSERT_NE(c.expected->getChosenTechnique(), nullptr) << c.name;
    Skin2::Ref skin = material(c.kind, c.alphaTest, false, false);
    const orvix::engine::Pass2* pass = variants.chooseOutline(skin.get());
    ASSERT_EQ(pass, c.expected->getChosenTechnique()->getPass(0)) << c.name;
    EXPECT_EQ(pass->_nCullMode, 0) << c.name << ": the front faces culled";
    EXPECT_TRUE(pass->_bEnableLight) << c.name;
    EXPECT_TRUE(pass->_bEnableZTest && pass->_bEnableZWrite) << c.name;
    EXPECT_FALSE(pass->_bEnableAlphaBlend) << c.name;
    EXPECT_EQ(pass->_nStageCount, 1) << c.name;
    const auto& stage = pass->_stages[0];
    EXPECT_EQ(stage._OpColor._nOperate, 1) << c.name << ": replaced";
    EXPECT_EQ(stage._OpColor._nArg1, 2) << c.name << ": by the lit colour";
    // The untested variants take their alpha from the same source as their colour, argument 2; the
    // tested ones switch to argument 3, the texture.
    EXPECT_EQ(stage._OpAlpha._nArg1, c.alphaTest ? 3 : 2) << c.name << ": the alpha's source";
    EXPECT_EQ(pass->_bEnableAlphaTest, c.alphaTest) << c.name;
    // The compare function, the reference value and the stage texture matter only where the alpha
    // test is on.
    if (!c.alphaTest) continue;
    EXPECT_EQ(pass->_nAlphaFunc, 2) << c.name << ": greater or equal";
    EXPECT_FLOAT_EQ(pass->_fAlphaRef, 0.5f) << c.name;
    EXPECT_EQ(pass->stageTexture(0).get(), stageTexture.get()) << c.name;
  }
  // Removes the names that are not in the snapshot. The snapshot lists itself, so it survives the
  // loop that reads it and is dropped last. Setting existing fields to nil while pairs walks the
  // table is allowed in Lua.
  run("for name in pairs(_G) do\n"
      "  if not sampleTablesBefore[name] then _G[name] = nil end\n"
      "end\n"
      "sampleTablesBefore = nil\n");
}

}  // namespace
}  // namespace orvix::test
