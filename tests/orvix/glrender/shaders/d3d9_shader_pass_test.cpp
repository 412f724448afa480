/*
 * Runs a shader pass against a device that logs its calls as text, and compares the log of one
 * Apply with the exact list expected. The fixture puts the pass into known states and lowers the
 * change flags, then a test edits the descriptor, raises the flags it wants and calls apply().
 * Flags decide which groups of calls appear, while lighting, textures, fog and program calls
 * appear on each Apply. Order matters in the lists, because they are compared element by element.
 */
#include <gtest/gtest.h>

#include "pass_device.h"

namespace orvix::glrender {
namespace {

using orvix::test::PassDevice;
using Calls = std::vector<std::string>;

// The tick source is a plain function without a context argument, so its reading lives in a
// global; the fixture sets it back to 1000 for each test.
uint32_t clockNow = 0;
uint32_t TestClock() { return clockNow; }

// A pass with known states: blend off, depth test LESS, culling back,
// normalize off, alpha test off, lighting off, fog off, no stage.
class D3D9Pass : public ::testing::Test {
 protected:
  D3D9Pass() {
    // The clock is installed and set before the frame begins, so the frame runs on the test's time
    // and not on real time.
    device.SetTickSource(&TestClock);
    clockNow = 1000;
    device.BeginFrame();
    device.EndFrame();
    ShaderPassDesc& d = pass.Desc();
    orvix::test::SetKnownStates(d);
    // The flags are lowered after the states are set, so whatever the setters raised does not
    // count as a change in the test; then the log drops the calls made during setup.
    clearFlags();
    device.calls.clear();
  }
  // Lowers the pass's four flags and the device's own one. Tests call it after editing the
  // descriptor, so that Apply reacts to just the flags they raise afterwards.
  void clearFlags() {
    ShaderPassDesc& d = pass.Desc();
    d.SetStateDirty(false);
    d.SetStateChanged(false);
    d.SetConstChanged(false);
    d.SetLightingChanged(false);
    device.SetStateChanged(false);
  }
  // A stage that reads only the diffuse colour, never its texture.
  void addDiffuseStage() {
    ShaderPassDesc& d = pass.Desc();
    d.AddStage();
    // The stage just added is the last one, so its index is the count less one.
    const int stage = d.GetNumberStages() - 1;
    // The colour scale is 2 and the alpha scale 1, which keeps the two combiner lines distinct:
    // ColorOp ends in 2 0 and AlphaOp in 1 0.
    d.SetColorOp(stage, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE, TEXTUREARG_NONE, 2);
    d.SetAlphaOp(stage, TEXTUREOP_REPLACE, TEXTUREARG_DIFFUSE, TEXTUREARG_NONE, TEXTUREARG_NONE, 1);
    d.SetConst(stage, 0.25f, 0.5f, 0.75f, 1.0f);
  }
  Calls apply() {
    // Emptying the log first makes the result cover one Apply alone. It is returned as a copy, so
    // clearing the log later leaves it intact.
    device.calls.clear();
    pass.Apply(0, 0);
    return device.calls;
  }

  // The device is declared before the pass that holds its address, so it is built first and
  // destroyed last.
  PassDevice device;
  ID3D9ShaderPass pass{&device};
};

// What every Apply sets: lighting, textures (here none on any of the four
// layers from layer `from`), fog, and no GPU program.
Calls EveryApply(int stagesWalked, int from) {
  Calls calls{"EnableLighting 0 0"};
  // A walked stage that needs no texture has its layer activated without a bind. EveryApply(1, 1)
  // thus gives lighting, layer 0, three activate and bind pairs for layers 1 to 3, then fog and
  // two unbinds: 11 calls.
  for (int stage = 0; stage < stagesWalked; ++stage)
    calls.push_back("ActivateTextureLayer " + std::to_string(stage));
  for (int layer = from; layer < 4; ++layer) {
    calls.push_back("ActivateTextureLayer " + std::to_string(layer));
    calls.push_back("BindTexture null");
  }
  calls.insert(calls.end(), {"EnableFog 0 0", "UnbindGPUProgram 0", "UnbindGPUProgram 1"});
  return calls;
}

// The first list is taken by value, so shared lists such as kStates stay unchanged.
Calls Concat(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Blending and alpha testing are off, so no blend function or alpha function follows their enable
// calls. The last 0 on each line is the mark argument.
const Calls kStates = {"EnableAlphaBlend 0 0", "EnableZWrite 1 0",    "EnableZTest 1 0",
                       "SetZFunc 1 0",         "EnableNormalize 0 0", "SetCullMode 1 0",
                       "EnableAlphaTest 0 0"};

TEST_F(D3D9Pass, WhatEachFlagMakesItSet) {
  addDiffuseStage();
  const Calls combiners = {"ActivateTextureLayer 0", "ColorOp 1 2 0 0 2 0", "AlphaOp 1 2 0 0 1 0"};
  // Setting the states also resets the layers past the last stage, up to the four texture units of
  // the test device.
  Calls unusedLayers;
  for (int layer = 1; layer < 4; ++layer)
    unusedLayers = Concat(unusedLayers,
                          {"ActivateTextureLayer " + std::to_string(layer), "SetTransform 3 null",
                           "EnableTextureGen 0 0 0", "ColorOp 0 0 0 0 1 0", "AlphaOp 0 0 0 0 1 0"});
  const Calls constants = {"ActivateTextureLayer 0", "ConstColor 0.25 0.5 0.75 1 0"};
  const Calls states = Concat(Concat(kStates, combiners), unusedLayers);
  const Calls every = EveryApply(1, 1);
  // The device flag and a dirty state bring both states and constants; a changed state brings
  // states alone. Constants come right after the lighting call, which is why the first element of
  // the common list is split off.
  const struct {
    const char* name;
    bool deviceChanged, stateDirty, stateChanged, constChanged;
    Calls expected;
  } cases[] = {
      {"nothing", false, false, false, false, every},
      {"device flag", true, false, false, false,
       Concat(Concat(states, {every[0]}),
              Concat(constants, Calls(every.begin() + 1, every.end())))},
      {"state dirty", false, true, false, false,
       Concat(Concat(states, {every[0]}),
              Concat(constants, Calls(every.begin() + 1, every.end())))},
      {"state changed", false, false, true, false, Concat(states, every)},
      {"constants", false, false, false, true,
       Concat(Calls{every[0]}, Concat(constants, Calls(every.begin() + 1, every.end())))},
  };
  for (const auto& c : cases) {
    clearFlags();
    device.SetStateChanged(c.deviceChanged);
    pass.Desc().SetStateDirty(c.stateDirty);
    pass.Desc().SetStateChanged(c.stateChanged);
    pass.Desc().SetConstChanged(c.constChanged);
    EXPECT_EQ(apply(), c.expected) << c.name;
    EXPECT_FALSE(pass.Desc().IsStateDirty()) << c.name;
    EXPECT_FALSE(pass.Desc().HasStateChanged()) << c.name;
    EXPECT_FALSE(pass.Desc().HasConstChanged()) << c.name;
    // The pass's own calls never raise the device's flag; Restore lowers it.
    pass.Restore();
    EXPECT_FALSE(device.HasStateChanged()) << c.name;
  }
}

TEST_F(D3D9Pass, AStageThatReadsAMissingTextureIsSwitchedOff) {
  addDiffuseStage();
  addDiffuseStage();
  pass.Desc().SetColorOp(1, TEXTUREOP_MODULATE, TEXTUREARG_TEXTURE, TEXTUREARG_DIFFUSE,
                         TEXTUREARG_NONE, 1);
  clearFlags();
  const Calls calls = apply();
  // The walk stops at stage 1 and switches it off. The layers without a texture are then counted
  // from that stage and not from the next, so layer 1 is bound to null twice.
  const Calls expected = {
      "EnableLighting 0 0",     "ActivateTextureLayer 0", "ActivateTextureLayer 1",
      "BindTexture null",       "ColorOp 0 0 0 0 1 0",    "AlphaOp 0 0 0 0 1 0",
      "ActivateTextureLayer 1", "BindTexture null",       "ActivateTextureLayer 2",
      "BindTexture null",       "ActivateTextureLayer 3", "BindTexture null",
      "EnableFog 0 0",          "UnbindGPUProgram 0",     "UnbindGPUProgram 1"};
  EXPECT_EQ(calls, expected);
  // The next Apply sets every state again.
  EXPECT_TRUE(pass.Desc().IsStateDirty());
  EXPECT_TRUE(pass.Desc().HasStateChanged());
  // No flag was raised before this Apply, so stage 0's combiner was not sent either.
  EXPECT_TRUE(device.called("ColorOp 1 2 0 0 2 0") == false);
  const Calls again = apply();
  EXPECT_EQ(again[0], "EnableAlphaBlend 0 0");
}

// A texture minus itself is zero whatever it holds, so the stage is kept and its layer gets no
// bind.
TEST_F(D3D9Pass, SubtractingTheTextureFromItselfNeedsNoTexture) {
  addDiffuseStage();
  pass.Desc().SetColorOp(0, TEXTUREOP_SUB, TEXTUREARG_TEXTURE, TEXTUREARG_TEXTURE, TEXTUREARG_NONE,
                         1);
  clearFlags();
  EXPECT_EQ(apply(), EveryApply(1, 1));
  EXPECT_FALSE(pass.Desc().IsStateDirty());
}

TEST_F(D3D9Pass, TheBlendColourTrackIsReadOnlyForConstantFactorsWithFourChannels) {
  const struct {
    BlendFactor src, dst;
    int channelsWithKeys;
    bool setsFactor;
  } cases[] = {
      {BLENDFUNC_SRCALPHA, BLENDFUNC_INV_SRCALPHA, 4, false},
      {BLENDFUNC_CONSTCOLOR, BLENDFUNC_ZERO, 3, false},
      {BLENDFUNC_CONSTCOLOR, BLENDFUNC_ZERO, 4, true},
      {BLENDFUNC_ONE, BLENDFUNC_INV_CONSTALPHA, 4, true},
  };
  for (const auto& c : cases) {
    ShaderPassDesc& d = pass.Desc();
    d.SetAlphaEnable(true);
    d.SetAlphaSrcBlend(c.src);
    d.SetAlphaDestBlend(c.dst);
    for (int channel = 0; channel < 4; ++channel) {
      math::DynamicValue<float>& value = d.BlendColor().GetDynamicValue(channel);
      // The cases share one pass, so keys left from the case before would make a three-channel
      // track look full.
      value.ClearKey();
      if (channel >= c.channelsWithKeys) continue;
      value.InsertKey(0, 0.0f);
      // Half way from 0 to (channel + 1) / 4 gives 0.125, 0.25, 0.375 and 0.5, the factor expected
      // below.
      value.InsertKey(1000, float(channel + 1) / 4);
    }
    d.SetStateDirty(true);
    clockNow = 1000 + 500;  // half way along the keys
    const Calls calls = apply();
    const std::string blendFunc =
        "SetBlendFunc " + std::to_string(c.src) + " " + std::to_string(c.dst) + " 0";
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], blendFunc);
    // Without a factor, this place holds whichever state call comes next, so the comparison is
    // false as the case expects.
    EXPECT_EQ(calls[2] == "SetBlendFactor 0.125 0.25 0.375 0.5 0", c.setsFactor) << calls[2];
  }
}

TEST_F(D3D9Pass, AFullDiffuseTrackReplacesTheFirstStageConstant) {
  addDiffuseStage();
  addDiffuseStage();
  // Four channels come first, so the second round also shows that losing one key brings the
  // stage's own constant back.
  for (int channels : {4, 3}) {
    DynamicVector& track = pass.Desc().DiffuseColor();
    for (int channel = 0; channel < 4; ++channel) {
      track.GetDynamicValue(channel).ClearKey();
      if (channel < channels) track.GetDynamicValue(channel).InsertKey(0, 0.5f);
    }
    clearFlags();
    pass.Desc().SetConstChanged(true);
    const Calls calls = apply();
    // With just the constants flag raised, call 0 is lighting, 1 and 2 are the layer and constant
    // of stage 0, and 3 and 4 those of stage 1.
    const Calls firstConstant(calls.begin() + 1, calls.begin() + 3);
    EXPECT_EQ(firstConstant,
              (Calls{"ActivateTextureLayer 0", channels == 4 ? "ConstColor 0.5 0.5 0.5 0.5 0"
                                                             : "ConstColor 0.25 0.5 0.75 1 0"}));
    EXPECT_EQ(calls[4], "ConstColor 0.25 0.5 0.75 1 0");  // stage 1 keeps its own
  }
}

TEST_F(D3D9Pass, FogColourIsOverriddenAndPutBack) {
  pass.Desc().SetNoFog(false);
  pass.Desc().EnableOverrideFogColor(true);
  pass.Desc().SetFogColor(0.5f, 0.25f, 0.0f);
  // This is the colour Apply has to save, so it must be set first. Restore puts back its alpha of
  // 0.4 too, although the override itself is sent with alpha 1.
  device.SetFogColor(0.1f, 0.2f, 0.3f, 0.4f, false);
  const Calls calls = apply();
  EXPECT_TRUE(device.called("SetFogColor 0.5 0.25 0 1 0"));
  EXPECT_EQ(pass.SavedFogColor()[2], 0.3f);
  device.calls.clear();
  pass.Restore();
  EXPECT_EQ(device.calls, (Calls{"SetFogColor 0.1 0.2 0.3 0.4 0", "ActivateTextureLayer 0"}));
}

TEST_F(D3D9Pass, LightingAndMaterialOnEveryApply) {
  pass.Desc().SetLightEnable(true);
  // No flag is raised, yet lighting and the material are still sent.
  clearFlags();
  const Calls calls = apply();
  EXPECT_EQ(calls[0], "EnableLighting 1 0");
  EXPECT_EQ(calls[1], "SetMaterial 0");
}

TEST_F(D3D9Pass, DestroyingTheCurrentPassLeavesNone) {
  auto* other = new ID3D9ShaderPass(&device);
  device.SetShaderPass(other);
  delete other;
  EXPECT_EQ(device.GetShaderPass(), nullptr);
  device.SetShaderPass(&pass);
  // Deleting a pass that is not current must leave the current one alone.
  auto* third = new ID3D9ShaderPass(&device);
  delete third;
  EXPECT_EQ(device.GetShaderPass(), &pass);
  // The device lets go of the fixture's pass before that pass is destroyed.
  device.SetShaderPass(nullptr);
}

}  // namespace
}  // namespace orvix::glrender
