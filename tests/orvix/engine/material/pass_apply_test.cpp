// Pass application: the exact device calls for each combination of pass
// flags, the reset of unused texture units, programs, the light direction
// as texture factor, and loading states across stages and programs.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "material_fixture.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/pass2.h"
#include "orvix/glrender/render_config.h"

namespace orvix::test {
namespace {

using orvix::engine::Pass2;
using Calls = std::vector<std::string>;

// The calls of one unit left unused by the pass.
void addUnitReset(Calls& calls) {
  // Six calls for each unit, in this order. The lists are compared whole, so a changed order in
  // the pass fails the tests as much as a missing call does.
  for (const char* call : {"ActivateTextureLayer", "BindTexture", "SetTransform",
                           "EnableTextureGen", "SetTextureBlendColorOp", "SetTextureBlendAlphaOp"})
    calls.push_back(call);
}
// The calls of a used stage without programs, with a texture bound.
void addStage(Calls& calls, bool transform, bool bump, bool sampler) {
  // These five calls come for each stage described here. A stage without a texture still gets its
  // BindTexture; only the sampling calls at the end depend on having one.
  for (const char* call : {"ActivateTextureLayer", "SetTextureBlendColorOp",
                           "SetTextureBlendAlphaOp", "BindTexture", "SetTextureTransformFlags"})
    calls.push_back(call);
  if (transform) calls.push_back("SetTransform");
  calls.push_back("SetTextureGenMode");
  if (bump) calls.push_back("SetBumpMapping_HeightMapPara");
  // Without a texture there is nothing to sample, so the filter and wrapping calls are left out.
  if (!sampler) return;
  for (const char* call : {"EnableAnisotropicFilter", "SetTextureWrapping", "SetTextureWrapping",
                           "SetTextureWrapping", "SetTextureFilter", "SetTextureFilter"})
    calls.push_back(call);
}
// The tail helper puts one more UnbindGPUProgram in front of this list, so a pass without programs
// unbinds twice, where a pass with both programs binds twice.
const Calls kFixedTail = {"UnbindGPUProgram", "EnableLighting", "SetMaterial",
                          "EnableSeparateSpecular"};

// A draw context that offers only a node. It does not own the node, which must outlive it.
class NodeContext : public orvix::engine::DrawContext {
 public:
  explicit NodeContext(orvix::engine::MaterialSource* node) : node_(node) {}
  orvix::engine::MaterialSource* node() const override { return node_; }

 private:
  orvix::engine::MaterialSource* node_;
};

// Fixes the number of texture units, since the expected call lists depend on it, and publishes one
// texture that is ready to use.
class PassApplyTest : public MaterialTest {
 protected:
  void SetUp() override {
    MaterialTest::SetUp();
    // The render configuration is shared by the whole process, so it is copied here and put back
    // in TearDown; otherwise the three units would carry over into other tests.
    saved_ = *orvix::glrender::GetRenderConfig();
    // A pass resets the units it leaves unused: with three units, a pass of two stages ends with
    // one reset and a pass without stages with three.
    orvix::glrender::GetRenderConfig()->textureUnits = 3;
    device_->add("$tex");
  }
  void TearDown() override {
    *orvix::glrender::GetRenderConfig() = saved_;
    MaterialTest::TearDown();
  }
  // The calls of apply after the pass was loaded.
  Calls applied(Pass2& pass, const orvix::engine::DrawContext* context = nullptr) {
    // Loading comes first because it resolves the textures and programs that apply then uses;
    // state 3 means that all of them are ready.
    EXPECT_EQ(pass.loadToDevice(nullptr, nullptr), 3u);
    // Loading records calls of its own, such as CreateGPUProgram, so the list is emptied to leave
    // only those of apply.
    device_->calls.clear();
    // Lowered beforehand, so that the check after apply shows that apply itself raised it.
    device_->SetStateChanged(false);
    EXPECT_TRUE(pass.apply(context));
    EXPECT_TRUE(device_->HasStateChanged()) << "every application ends disturbed";
    return device_->calls;
  }

  orvix::glrender::RenderConfig saved_;
};

TEST_F(PassApplyTest, EveryFlagCombinationGivesItsCalls) {
  struct Case {
    const char* name;
    std::function<void(Pass2&)> setUp;
    std::function<Calls()> expected;
  };
  // What a pass with its default settings sends before any stage. SetZFunc is among them because
  // the depth test is on by default.
  const Calls head = {"SetCullMode", "EnableZWrite",     "EnableZTest",    "SetZFunc",
                      "EnableFog",   "EnableAlphaBlend", "EnableAlphaTest"};
  auto with = [](Calls calls, std::initializer_list<const char*> more) {
    for (const char* call : more) calls.push_back(call);
    return calls;
  };
  // Adds the resets of the unused units and the closing calls; resetUnits is three minus the
  // pass's stage count.
  auto tail = [](Calls calls, int resetUnits) {
    for (int i = 0; i < resetUnits; ++i) addUnitReset(calls);
    calls.push_back("UnbindGPUProgram");
    calls.insert(calls.end(), kFixedTail.begin(), kFixedTail.end());
    return calls;
  };
  const Case cases[] = {
      {"defaults", [](Pass2&) {}, [&] { return tail(head, 3); }},
      {"fill mode override", [](Pass2& p) { p._bOverrideFillMode = true; },
       [&] {
         // SetFillMode belongs between SetCullMode and the rest, so the copy from the head starts
         // one entry later to avoid a second SetCullMode.
         Calls c = {"SetCullMode", "SetFillMode"};
         c.insert(c.end(), head.begin() + 1, head.end());
         return tail(c, 3);
       }},
      {"no depth test", [](Pass2& p) { p._bEnableZTest = false; },
       [&] {
         // The switch itself is still sent, but the comparison function has no use without the
         // test and is left out.
         return tail({"SetCullMode", "EnableZWrite", "EnableZTest", "EnableFog", "EnableAlphaBlend",
                      "EnableAlphaTest"},
                     3);
       }},
      {"fog override", [](Pass2& p) { p._bOverrideFog = true; },
       [&] {
         return tail(
             {"SetCullMode", "EnableZWrite", "EnableZTest", "SetZFunc", "EnableFog", "SetFogColor",
              "SetFogStart", "SetFogEnd", "SetFogDensity", "EnableAlphaBlend", "EnableAlphaTest"},
             3);
       }},
      {"fog override without fog",
       [](Pass2& p) {
         // Fog values are sent only while fog is on, so the override alone leaves the default list
         // unchanged.
         p._bOverrideFog = true;
         p._bEnableFog = false;
       },
       [&] { return tail(head, 3); }},
      {"blend and alpha test",
       [](Pass2& p) {
         p._bEnableAlphaBlend = true;
         p._bEnableAlphaTest = true;
       },
       [&] {
         // Each switch is followed by its parameters only when it is on: the blend operation and
         // function after one, the alpha function after the other.
         return tail(
             {"SetCullMode", "EnableZWrite", "EnableZTest", "SetZFunc", "EnableFog",
              "EnableAlphaBlend", "SetBlendOp", "SetBlendFunc", "EnableAlphaTest", "SetAlphaFunc"},
             3);
       }},
      {"constant colour", [](Pass2& p) { p._bEnableConstColor = true; },
       [&] { return tail(with(head, {"SetTextureConstColor 1 1 1 1"}), 3); }},
      {"two stages, one transformed and bump mapped",
       [](Pass2& p) {
         p._nStageCount = 2;
         p.getTextureDef(0)->addFile("$tex");
         p.getTextureDef(1)->addFile("$tex");
         // Having a transform is what adds SetTransform to this stage; stage 0 has none and goes
         // without the call.
         p.getTextureDef(1)->setTransform(1, 0, 0, 0, 1, 0);
         p.getTextureDef(1)->_bBumpMapping_HeightMap = true;
       },
       [&] {
         Calls c = head;
         addStage(c, false, false, true);
         addStage(c, true, true, true);
         return tail(c, 1);
       }},
      {"a stage without texture and one with none wanted",
       [](Pass2& p) {
         p._nStageCount = 2;
         // Two different cases: stage 0 wants a texture but has none, so it binds and skips the
         // sampling state, while this stage wants none, so it skips the bind but keeps the
         // sampling calls.
         p.getTextureDef(1)->_nGetTextureMode = orvix::engine::GETTEXTURE_NONE;
       },
       [&] {
         Calls c = head;
         addStage(c, false, false, false);
         // Spelled out because addStage always includes BindTexture, which this stage must not
         // send.
         for (const char* call :
              {"ActivateTextureLayer", "SetTextureBlendColorOp", "SetTextureBlendAlphaOp",
               "SetTextureTransformFlags", "SetTextureGenMode", "EnableAnisotropicFilter",
               "SetTextureWrapping", "SetTextureWrapping", "SetTextureWrapping", "SetTextureFilter",
               "SetTextureFilter"})
           c.push_back(call);
         return tail(c, 1);
       }},
  };
  for (const Case& c : cases) {
    // A new pass for each case, so that no flag carries over from the one before.
    Pass2 pass;
    c.setUp(pass);
    EXPECT_EQ(applied(pass), c.expected()) << c.name;
  }
}

// With both programs set, the stage sends no blend operations, texture generation or SetTransform,
// although it has a transform, and the lighting and material calls disappear from the end. Each
// program is bound and its constants committed in turn, vertex first.
TEST_F(PassApplyTest, ProgramsReplaceTheFixedFunctionParts) {
  device_->addProgram("vs");
  device_->addProgram("ps")->type = 1;
  Pass2 pass;
  pass._nStageCount = 1;
  pass.getTextureDef(0)->addFile("$tex");
  pass.getTextureDef(0)->setTransform(1, 0, 0, 0, 1, 0);
  pass._sGPUProgram2VS = "vs";
  pass._sGPUProgram2PS = "ps";
  // No draw context is given here, so there is no node to take a direction from and no
  // SetTextureFactor is expected.
  pass._bSetLightDirToTFactor = true;
  const Calls calls = applied(pass);
  // Seven head calls, nine for the stage, six for each of the two unused units and four for the
  // programs make 32 entries.
  const Calls expected = {"SetCullMode",
                          "EnableZWrite",
                          "EnableZTest",
                          "SetZFunc",
                          "EnableFog",
                          "EnableAlphaBlend",
                          "EnableAlphaTest",
                          "ActivateTextureLayer",
                          "BindTexture",
                          "SetTextureTransformFlags",
                          "EnableAnisotropicFilter",
                          "SetTextureWrapping",
                          "SetTextureWrapping",
                          "SetTextureWrapping",
                          "SetTextureFilter",
                          "SetTextureFilter",
                          "ActivateTextureLayer",
                          "BindTexture",
                          "SetTransform",
                          "EnableTextureGen",
                          "SetTextureBlendColorOp",
                          "SetTextureBlendAlphaOp",
                          "ActivateTextureLayer",
                          "BindTexture",
                          "SetTransform",
                          "EnableTextureGen",
                          "SetTextureBlendColorOp",
                          "SetTextureBlendAlphaOp",
                          "BindGPUProgram",
                          "Commit 0 0 0",
                          "BindGPUProgram",
                          "Commit 1 0 0"};
  EXPECT_EQ(calls, expected);
}

// OpenGL passes a unit without a texture through, so a stage that reads
// only colours gets the device's white texture when it has none of its
// own; a stage that reads its texture, or has one, binds its own.
TEST_F(PassApplyTest, AStageOfColoursAloneRunsOnTheBlankTexture) {
  using orvix::glrender::TEXTUREARG_CONSTANT;
  using orvix::glrender::TEXTUREARG_DIFFUSE;
  using orvix::glrender::TEXTUREARG_TEXTURE;
  using orvix::glrender::TEXTUREARG_TEXTURE0;
  using orvix::glrender::TEXTUREOP_DISABLE;
  using orvix::glrender::TEXTUREOP_MODULATE;
  using orvix::glrender::TEXTUREOP_REPLACE;
  struct Case {
    const char* name;
    int32_t op, colourArg, alphaArg;
    bool texture;
    const char* bound;
  };
  // One channel that reads a texture is enough to rule out the blank one, as in the third case,
  // where only alpha does. Reading stage 0's texture counts too, and a stage that is switched off
  // keeps the ordinary bind.
  const Case cases[] = {
      {"constant colour, no texture", TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT, TEXTUREARG_CONSTANT,
       false, "BindBlankTexture"},
      {"diffuse colour, no texture", TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_DIFFUSE,
       false, "BindBlankTexture"},
      {"alpha reads the texture", TEXTUREOP_MODULATE, TEXTUREARG_CONSTANT, TEXTUREARG_TEXTURE,
       false, "BindTexture"},
      {"colour reads stage 0's texture", TEXTUREOP_REPLACE, TEXTUREARG_TEXTURE0,
       TEXTUREARG_CONSTANT, false, "BindTexture"},
      {"switched off", TEXTUREOP_DISABLE, TEXTUREARG_CONSTANT, TEXTUREARG_CONSTANT, false,
       "BindTexture"},
      {"constant colour over its own texture", TEXTUREOP_REPLACE, TEXTUREARG_CONSTANT,
       TEXTUREARG_CONSTANT, true, "BindTexture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pass2 pass;
    pass._nStageCount = 1;
    if (c.texture) pass.getTextureDef(0)->addFile("$tex");
    auto& stage = *pass.getStage(0);
    stage._OpColor._nOperate = c.op;
    stage._OpColor._nArg1 = c.colourArg;
    // The second argument is a plain colour in both channels, so only the operation and the first
    // arguments tell the cases apart.
    stage._OpColor._nArg2 = TEXTUREARG_DIFFUSE;
    stage._OpAlpha._nOperate = c.op;
    stage._OpAlpha._nArg1 = c.alphaArg;
    stage._OpAlpha._nArg2 = TEXTUREARG_DIFFUSE;
    const Calls calls = applied(pass);
    // Seven head calls and the first four of the stage are the least that the look-up below relies
    // on.
    ASSERT_GE(calls.size(), 11u);
    // The stage's layer, its two operations, then its texture.
    const auto layer = std::find(calls.begin(), calls.end(), "ActivateTextureLayer");
    // Guards the access three entries further on, which would otherwise run past the end if the
    // stage sent fewer calls.
    ASSERT_GE(std::distance(layer, calls.end()), 4);
    EXPECT_EQ(*(layer + 3), c.bound);
    // The unit resets never set a filter, so finding this call shows that the stage itself sent
    // sampling state.
    const bool sampler = std::find(calls.begin(), calls.end(), "SetTextureFilter") != calls.end();
    EXPECT_EQ(sampler, c.texture) << "a blank or missing texture takes no sampling state";
  }
}

// The factor packs the light direction, as seen from the node, into colour bytes under a full
// alpha. The first check calls the conversion directly, the next one goes through apply with a
// node in the context.
TEST_F(PassApplyTest, TheLightDirectionBecomesTheTextureFactor) {
  EXPECT_EQ(orvix::engine::LightDirectionFactor(orvix::math::Matrix44f()), 0xFFC8C8C8u);
  TestMaterialSource node;
  NodeContext context(&node);
  Pass2 pass;
  pass._bSetLightDirToTFactor = true;
  const Calls calls = applied(pass, &context);
  EXPECT_EQ(calls[calls.size() - 2], "SetTextureFactor FFC8C8C8");
  // A node turned half way round the z axis sees the direction (-1, -1, 1).
  const float turn[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // The bytes match a unit component n stored as 127n + 127 and cut to an integer: 0.577 gives
  // 200.3, which is C8, and -0.577 gives 53.7, which is 35.
  EXPECT_EQ(orvix::engine::LightDirectionFactor(orvix::math::Matrix44f(turn)), 0xFF3535C8u);
}

TEST_F(PassApplyTest, WithoutADeviceNothingIsApplied) {
  // The pass finds its device by the published name, so taking the name away hides the device
  // although the fixture still holds it.
  device_->SetObjectName(nullptr);
  Pass2 pass;
  // A pass with nothing to load counts as ready even with no device; only apply reports the lack
  // of one.
  EXPECT_EQ(pass.loadToDevice(nullptr, nullptr), 3u);
  EXPECT_FALSE(pass.apply(nullptr));
  device_->SetObjectName("$RenderDevice");
}

// The result covers all stages and programs together, so one unfinished part holds the whole pass
// back, yet the remaining stages are still loaded in the same call.
TEST_F(PassApplyTest, LoadStatesAcrossStagesAndPrograms) {
  device_->add("$slow", 1);
  Pass2 pass;
  pass._nStageCount = 2;
  pass.getTextureDef(0)->addFile("$slow");
  pass.getTextureDef(1)->addFile("$tex");
  EXPECT_EQ(pass.loadToDevice(nullptr, nullptr), 1u);
  EXPECT_EQ(pass.stageTexture(1).get(), device_->named["$tex"].get()) << "stage 1 goes on";
  // A texture that is not ready is not handed out, so a stage shows either a usable texture or
  // none.
  EXPECT_EQ(pass.stageTexture(0).get(), nullptr);
  device_->named["$slow"]->setState(3);
  // The device knows no program of this name and returns null. That gives state 4 even though both
  // textures are ready by now.
  pass._sGPUProgram2PS = "not_made";
  EXPECT_EQ(pass.loadToDevice(nullptr, nullptr), 4u) << "a program that cannot be created";
  device_->addProgram("loading", 2);
  Pass2 programs;
  programs._sGPUProgram2VS = "loading";
  EXPECT_EQ(programs.loadToDevice(nullptr, nullptr), 2u);
  device_->programs["loading"]->setState(3);
  EXPECT_EQ(programs.loadToDevice(nullptr, nullptr), 3u);
  // std::remove moves the other entries forward, so the distance from its result to the end is the
  // number of matching calls. It is 1 after two loads, because the pass keeps the program it got
  // first. The list is scrambled afterwards and not read again.
  EXPECT_EQ(device_->calls.end() - std::remove(device_->calls.begin(), device_->calls.end(),
                                               std::string("CreateGPUProgram loading")),
            1)
      << "created once";
}

}  // namespace
}  // namespace orvix::test
