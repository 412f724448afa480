/*
 * Pins how a pass description behaves in memory: its defaults, the flags its setters raise, how
 * stages come and go, what a copy takes over, and how held texts and colour tracks are replaced.
 * Five change flags run through several tests. FlagsOf gathers them into one value, and they are
 * compared after starting from a fresh pass, where they are down, or after being lowered by hand.
 * Stages beyond the number in use still hold data, which some tests rely on. The last two tests
 * cover the texture unit alone and the numeric values of the render types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orvix/glrender/shader_pass_desc.h"

namespace orvix::glrender {
namespace {

// Compared as a whole, so a flag that goes up without reason fails a test just like one that stays
// down. The order of the members is the order of the values in the braces below and in FlagsOf.
struct Flags {
  bool stateDirty, stateChanged, constChanged, transformChanged, lightingChanged;
  bool operator==(const Flags&) const = default;
};

Flags FlagsOf(const ShaderPassDesc& pass) {
  return {pass.IsStateDirty(), pass.HasStateChanged(), pass.HasConstChanged(),
          pass.HasTransformChanged(), pass.HasLightingChanged()};
}

TEST(ShaderPassDesc, Defaults) {
  ShaderPassDesc pass;
  // The top bit, 0x80000000, is what StreamTexCoordBits gives for set 0 with two components.
  EXPECT_EQ(pass.GetStreamMask(), 0x80000003u);
  EXPECT_EQ(pass.GetNumberStages(), 0);
  bool r = false, g = false, b = false, a = false;
  pass.GetColorMask(&r, &g, &b, &a);
  EXPECT_TRUE(r && g && b && a);
  EXPECT_TRUE(pass.GetLightEnable());
  EXPECT_TRUE(pass.GetZTestEnable());
  EXPECT_TRUE(pass.GetZWriteEnable());
  EXPECT_FALSE(pass.GetAlphaEnable());
  EXPECT_FALSE(pass.GetAlphaTestEnable());
  EXPECT_EQ(pass.GetAlphaSrcBlend(), BLENDFUNC_SRCALPHA);
  EXPECT_EQ(pass.GetAlphaDestBlend(), BLENDFUNC_INV_SRCALPHA);
  EXPECT_EQ(pass.GetZFunc(), COMPAREFUNC_LESSEQUAL);
  EXPECT_EQ(pass.GetCullMode(), CULLMODE_BACK);
  EXPECT_EQ(pass.GetAlphaFunc(), COMPAREFUNC_GREATER);
  EXPECT_EQ(pass.GetAlphaRef(), 0.0f);
  EXPECT_EQ(pass.GetLineWidth(), 1.0f);
  EXPECT_EQ(pass.GetPolygonMode(), FILLMODE_SOLID);
  EXPECT_EQ(pass.GetColorMaterial(), COLORMATERIAL_NONE);
  float fr = 0, fg = 0, fb = 0;
  pass.GetFogColor(fr, fg, fb);
  // Three components of 1 add up to exactly 3 in float.
  EXPECT_EQ(fr + fg + fb, 3.0f);
  EXPECT_TRUE(pass.BlendColor().IsEmpty());
  EXPECT_TRUE(pass.DiffuseColor().IsEmpty());
  EXPECT_EQ(FlagsOf(pass), (Flags{false, false, false, false, false}));
  EXPECT_EQ(pass.GetName(), nullptr);
  EXPECT_EQ(pass.GetVertexProgram(), nullptr);
  const Material& m = pass.GetMaterial();
  EXPECT_EQ(m.diffuse[3], 1.0f);
  EXPECT_EQ(m.specular[0], 0.0f);
  EXPECT_EQ(m.ambient[0], 1.0f);
  EXPECT_EQ(m.shininess, 0.0f);
  const ShaderOpInfo& op = pass.TexUnit(0).GetColorOp();
  EXPECT_EQ(op.op, TEXTUREOP_MODULATE);
  EXPECT_EQ(op.arg1, TEXTUREARG_PREVIOUS);
  EXPECT_EQ(op.arg2, TEXTUREARG_TEXTURE);
  EXPECT_EQ(op.arg3, TEXTUREARG_NONE);
  EXPECT_EQ(op.scale, 1);
}

TEST(ShaderPassDesc, SettersRaiseTheirFlags) {
  constexpr Flags none{false, false, false, false, false};
  constexpr Flags state{true, false, false, false, false};
  constexpr Flags stateAndLighting{true, false, false, false, true};
  constexpr Flags all{true, true, true, true, true};
  // The SetMaterial entry captures this by reference, so it has to outlive the table.
  const Material material;
  struct Case {
    const char* setter;
    std::function<void(ShaderPassDesc&)> call;
    Flags raised;
  };
  // Plain render state raises stateDirty alone. Normalizing normals and the colour material also
  // touch lighting, a material touches only lighting, and a constant only constChanged. The
  // entries marked none change the pass without any flag, so code that watches the flags does not
  // see them. Switching the effect on raises a flag, while naming it does not.
  const Case cases[] = {
      {"SetLightEnable", [](auto& p) { p.SetLightEnable(false); }, state},
      {"SetAlphaEnable", [](auto& p) { p.SetAlphaEnable(true); }, state},
      {"SetZWriteEnable", [](auto& p) { p.SetZWriteEnable(false); }, state},
      {"SetZTestEnable", [](auto& p) { p.SetZTestEnable(false); }, state},
      {"SetAlphaTestEnable", [](auto& p) { p.SetAlphaTestEnable(true); }, state},
      {"SetNormalizeNormals", [](auto& p) { p.SetNormalizeNormals(true); }, stateAndLighting},
      {"SetAlphaSrcBlend", [](auto& p) { p.SetAlphaSrcBlend(1); }, state},
      {"SetAlphaDestBlend", [](auto& p) { p.SetAlphaDestBlend(1); }, state},
      {"SetZFunc", [](auto& p) { p.SetZFunc(7); }, state},
      {"SetAlphaFunc", [](auto& p) { p.SetAlphaFunc(7); }, state},
      {"SetCullMode", [](auto& p) { p.SetCullMode(2); }, state},
      {"SetPolygonMode", [](auto& p) { p.SetPolygonMode(1); }, state},
      {"SetColorMaterial", [](auto& p) { p.SetColorMaterial(1); }, stateAndLighting},
      {"SetAlphaRef", [](auto& p) { p.SetAlphaRef(0.5f); }, state},
      {"SetLineWidth", [](auto& p) { p.SetLineWidth(2.0f); }, state},
      {"SetMaterial", [&](auto& p) { p.SetMaterial(material); },
       Flags{false, false, false, false, true}},
      {"SetColorMask", [](auto& p) { p.SetColorMask(true, false, true, false); }, state},
      {"SetColorMaskA", [](auto& p) { p.SetColorMaskA(false); }, state},
      {"SetConst", [](auto& p) { p.SetConst(2, 1, 2, 3, 4); },
       Flags{false, false, true, false, false}},
      {"SetColorOp", [](auto& p) { p.SetColorOp(1, 8, 1, 2, 3, 2); }, state},
      {"SetAlphaOp", [](auto& p) { p.SetAlphaOp(1, 8, 1, 2, 3, 2); }, state},
      {"SetVertexProgram", [](auto& p) { p.SetVertexProgram("vp"); }, state},
      {"SetFragmentProgram", [](auto& p) { p.SetFragmentProgram("fp"); }, state},
      {"SetRegisterCombiners", [](auto& p) { p.SetRegisterCombiners("rc"); }, state},
      {"SetVertexProgramEnable", [](auto& p) { p.SetVertexProgramEnable(true); }, state},
      {"SetFragmentProgramEnable", [](auto& p) { p.SetFragmentProgramEnable(true); }, state},
      {"SetRegisterCombinersEnable", [](auto& p) { p.SetRegisterCombinersEnable(true); }, state},
      {"SetEffectEnable", [](auto& p) { p.SetEffectEnable(true); }, state},
      {"SetEffect", [](auto& p) { p.SetEffect("fx"); }, none},
      {"SetTechnique", [](auto& p) { p.SetTechnique("t"); }, none},
      {"SetName", [](auto& p) { p.SetName("n"); }, none},
      {"SetStreamMask", [](auto& p) { p.SetStreamMask(1); }, none},
      {"SetNoFog", [](auto& p) { p.SetNoFog(true); }, none},
      {"EnableOverrideFogColor", [](auto& p) { p.EnableOverrideFogColor(true); }, none},
      {"SetFogColor", [](auto& p) { p.SetFogColor(0, 0, 0); }, none},
      {"SetNumberStages", [](auto& p) { p.SetNumberStages(3); }, none},
      {"SetBlendColor", [](auto& p) { p.SetBlendColor(1, 1, 1, 1); }, none},
      {"AddStage", [](auto& p) { p.AddStage(); }, all},
      {"SetAllDirty", [](auto& p) { p.SetAllDirty(); }, all},
  };
  // A fresh pass for each setter, so a flag left up by one cannot hide a missing flag in the next.
  for (const Case& c : cases) {
    ShaderPassDesc pass;
    c.call(pass);
    EXPECT_EQ(FlagsOf(pass), c.raised) << c.setter;
  }
}

TEST(ShaderPassDesc, StagesAddAndDelete) {
  ShaderPassDesc pass;
  for (int i = 0; i < 8; ++i) pass.AddStage();
  EXPECT_EQ(pass.GetNumberStages(), 8);
  // The eight calls above raised all five flags. They are lowered here to show that a ninth
  // AddStage, which finds no free stage, changes neither the count nor a flag.
  for (bool flag : {false}) {
    pass.SetStateDirty(flag);
    pass.SetStateChanged(flag);
    pass.SetConstChanged(flag);
    pass.SetTransformChanged(flag);
    pass.SetLightingChanged(flag);
  }
  pass.AddStage();
  EXPECT_EQ(pass.GetNumberStages(), 8);
  EXPECT_EQ(FlagsOf(pass), (Flags{false, false, false, false, false}));

  ShaderPassDesc three;
  // Each stage carries its index as the first constant, so it can be recognised after the
  // deletion.
  for (int i = 0; i < 3; ++i) {
    three.AddStage();
    three.SetConst(i, float(i), 0, 0, 0);
  }
  three.SetStateDirty(false);
  // Valid stages are 0 to 2; the index just past the end and a negative one are ignored without
  // raising the flag.
  three.DeleteStage(3);
  three.DeleteStage(-1);
  EXPECT_FALSE(three.IsStateDirty());
  // The later stages move down by one: the constants 0, 1, 2 become 1, 2, 2. The last slot is not
  // cleared, it only falls outside the count.
  three.DeleteStage(0);
  EXPECT_EQ(three.GetNumberStages(), 2);
  EXPECT_EQ(three.GetConst(0)[0], 1.0f);
  EXPECT_EQ(three.GetConst(1)[0], 2.0f);
  EXPECT_EQ(three.GetConst(2)[0], 2.0f);  // kept, no longer in use
  EXPECT_TRUE(three.IsStateDirty());
  // A new stage starts from the defaults.
  three.AddStage();
  EXPECT_EQ(three.GetConst(2)[0], 0.0f);
}

TEST(ShaderPassDesc, ColorOpArgumentCounts) {
  // Indexed by operation: 1 takes one argument, 2 and 5 to 7 take two, 8 takes three, and the rest
  // give 0.
  const int expected[18] = {0, 1, 2, 0, 0, 2, 2, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  ShaderPassDesc pass;
  for (int op = 0; op < 18; ++op) {
    pass.SetColorOp(1, op, 4, 5, 6, 2);
    pass.SetAlphaOp(1, op, 4, 5, 6, 2);
    // Reset in every round, so values from the round before cannot satisfy the checks. The getter
    // fills arg2 and scale even when the operation takes no arguments, and accepts null for values
    // that are not wanted.
    int arg2 = 0, scale = 0;
    EXPECT_EQ(pass.GetColorOp(1, nullptr, nullptr, &arg2, nullptr, &scale), expected[op]) << op;
    EXPECT_EQ(pass.GetAlphaOp(1, nullptr, nullptr, nullptr, nullptr, nullptr), expected[op]);
    EXPECT_EQ(arg2, 5);
    EXPECT_EQ(scale, 2);
  }
  // Past the last operation, 17, the answer is 0 as well.
  EXPECT_EQ(ShaderOpInfo::ArgumentCount(99), 0);
}

TEST(ShaderPassDesc, CopyFromCopiesAndKeeps) {
  ShaderPassDesc source;
  source.AddStage();
  source.SetConst(0, 0.1f, 0.2f, 0.3f, 0.4f);
  // Stage 5 lies beyond the single stage in use and is copied all the same.
  source.SetColorOp(5, TEXTUREOP_LERP, 1, 2, 3, 4);
  source.SetName("src");
  source.SetStreamMask(0x7);
  source.SetColorMask(false, true, false, true);
  source.SetAlphaEnable(true);
  source.SetAlphaRef(0.25f);
  source.SetLineWidth(3.0f);
  source.SetCullMode(CULLMODE_NONE);
  source.SetPolygonMode(FILLMODE_LINE);
  source.SetColorMaterial(COLORMATERIAL_AMBIENT);
  Material material;
  material.shininess = 12.0f;
  source.SetMaterial(material);
  source.SetVertexProgram("vp");
  source.SetVertexProgramEnable(true);
  source.SetBlendColor(0.5f, 0.5f, 0.5f, 1.0f);
  source.DiffuseColor()[2].InsertKey(100, 0.75f);
  source.DiffuseColor()[2].SetRepeatMode(0);
  source.SetNoFog(true);
  source.EnableOverrideFogColor(true);
  source.SetFogColor(0.1f, 0.1f, 0.1f);
  source.SetEffect("fx");
  source.SetEffectEnable(true);
  source.SetTechnique("tech");

  ShaderPassDesc target;
  // Set before the assignment, so the checks further down can tell a kept value from a copied one.
  target.SetEffect("own fx");
  target.SetTechnique("own tech");
  target = source;
  EXPECT_STREQ(target.GetName(), "src");
  // Different addresses: the target holds its own text and does not share that of the source.
  EXPECT_NE(target.GetName(), source.GetName());
  EXPECT_EQ(target.GetNumberStages(), 1);
  EXPECT_EQ(target.GetConst(0)[3], 0.4f);
  EXPECT_EQ(target.TexUnit(5).GetColorOp().op, TEXTUREOP_LERP);
  EXPECT_EQ(target.GetStreamMask(), 0x7u);
  EXPECT_FALSE(target.GetColorMaskR());
  EXPECT_TRUE(target.GetAlphaEnable());
  EXPECT_EQ(target.GetAlphaRef(), 0.25f);
  EXPECT_EQ(target.GetLineWidth(), 3.0f);
  EXPECT_EQ(target.GetCullMode(), CULLMODE_NONE);
  EXPECT_EQ(target.GetPolygonMode(), FILLMODE_LINE);
  EXPECT_EQ(target.GetColorMaterial(), COLORMATERIAL_AMBIENT);
  EXPECT_EQ(target.GetMaterial().shininess, 12.0f);
  EXPECT_STREQ(target.GetVertexProgram(), "vp");
  EXPECT_TRUE(target.GetVertexProgramEnable());
  EXPECT_EQ(target.BlendColor()[0].GetValue(12345), 0.5f);
  EXPECT_EQ(target.DiffuseColor()[2].GetKeyCount(), 1);
  EXPECT_EQ(target.DiffuseColor()[2].GetRepeatMode(), 0);
  EXPECT_EQ(FlagsOf(target), (Flags{true, true, true, true, true}));
  // Kept: fog switches, fog colour, effect and its switch, technique.
  EXPECT_FALSE(target.GetNoFog());
  EXPECT_FALSE(target.OverrideFogColorEnabled());
  float r = 0, g = 0, b = 0;
  target.GetFogColor(r, g, b);
  // The default of 1, not the 0.1 of the source.
  EXPECT_EQ(r, 1.0f);
  EXPECT_STREQ(target.GetEffect(), "own fx");
  EXPECT_FALSE(target.GetEffectEnable());
  EXPECT_STREQ(target.GetTechnique(), "own tech");

  // A newly built copy has nothing of its own to keep, so the members that assignment skips are at
  // their defaults: a null effect and no fog switch, although the source has both set.
  const ShaderPassDesc copy(source);
  EXPECT_STREQ(copy.GetName(), "src");
  EXPECT_EQ(copy.GetEffect(), nullptr);
  EXPECT_FALSE(copy.GetNoFog());
}

// A setter may be handed the pointer its own getter returned. One that freed the old text before
// copying would read freed memory here. For the name even the address stays the same.
TEST(ShaderPassDesc, SettingTheHeldTextKeepsIt) {
  ShaderPassDesc pass;
  pass.SetName("GUI");
  const char* held = pass.GetName();
  pass.SetName(pass.GetName());
  EXPECT_EQ(pass.GetName(), held);
  pass.SetVertexProgram("program text");
  pass.SetVertexProgram(pass.GetVertexProgram());
  EXPECT_STREQ(pass.GetVertexProgram(), "program text");
  pass.SetTechnique("t");
  pass.SetTechnique(pass.GetTechnique());
  EXPECT_STREQ(pass.GetTechnique(), "t");
  // Null removes the text, and the getter then gives null, not an empty string.
  pass.SetVertexProgram(nullptr);
  EXPECT_EQ(pass.GetVertexProgram(), nullptr);
}

TEST(ShaderPassDesc, SetBlendColorMakesConstantTracks) {
  ShaderPassDesc pass;
  // An old key with the value 9; the single key expected below shows that it is removed.
  pass.BlendColor()[1].InsertKey(5, 9.0f);
  pass.BlendColor()[1].SetRepeatMode(0);
  pass.SetBlendColor(0.5f, 0.5f, 0.5f, 1.0f);
  const float expected[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  for (int channel = 0; channel < 4; ++channel) {
    auto& track = pass.BlendColor()[channel];
    EXPECT_EQ(track.GetKeyCount(), 1);
    EXPECT_EQ(track.GetInterpType(), 0);
    // With one key the value is the same at each time asked, negative ones included.
    for (int32_t t : {-100000, 0, 7, 99999}) EXPECT_EQ(track.GetValue(t), expected[channel]);
  }
  EXPECT_EQ(pass.BlendColor()[1].GetRepeatMode(), 0);  // left as it was
}

TEST(TextureUnit, CopyAndChannels) {
  TextureUnit unit;
  unit.SetConstR(0.25f);
  unit.SetConstA(0.75f);
  unit.SetAlphaOp(TEXTUREOP_ADD, 2, 3, 4, 1);
  const TextureUnit copy(unit);
  float r = 0, a = 0;
  // Channels that are not wanted may be passed as null.
  copy.GetConst(&r, nullptr, nullptr, &a);
  EXPECT_EQ(r, 0.25f);
  EXPECT_EQ(a, 0.75f);
  EXPECT_EQ(copy.GetAlphaOp().op, TEXTUREOP_ADD);
  EXPECT_EQ(copy.GetColorOp().op, TEXTUREOP_MODULATE);
}

TEST(RenderTypes, Values) {
  // The modifier bits are masked off and the plain source remains.
  EXPECT_EQ(TexArgSource(TEXTUREARG_TEXTURE | TEXTUREARGMOD_INVERT | TEXTUREARGMOD_ALPHAONLY),
            TEXTUREARG_TEXTURE);
  struct Case {
    int set;
    uint32_t components;
    uint32_t bits;
  };
  // Each set has two bits, with set 0 at the top: the component count is shifted left by 30 - 2 *
  // set. Set 0 with 2 components gives 2 << 30 = 0x80000000, and set 7 with 3 gives 3 << 16 =
  // 0x00030000.
  for (const Case& c : {Case{0, 1, 0x40000000}, Case{0, 2, 0x80000000}, Case{0, 3, 0xC0000000},
                        Case{7, 1, 0x00010000}, Case{7, 2, 0x00020000}, Case{7, 3, 0x00030000}})
    EXPECT_EQ(StreamTexCoordBits(c.set, c.components), c.bits);
  // Texture operations are stored as plain numbers in the binary form of a pass, so renumbering
  // them would change the meaning of stored data.
  EXPECT_EQ(TEXTUREOP_BUMPENVMAPLUMINANCE, 17);
  EXPECT_EQ(BLENDFUNC_INV_CONSTALPHA, 13);
  EXPECT_EQ(COMPAREFUNC_ALWAYS, 7);
  EXPECT_EQ(PRIMITIVE_POINTS, 8);
  EXPECT_EQ(TEXGEN_NORMAL_MAP, 5);
  EXPECT_EQ(TRANSFORM_INVERSE_MODELVIEW_PROJECTION, 10);
}

}  // namespace
}  // namespace orvix::glrender
