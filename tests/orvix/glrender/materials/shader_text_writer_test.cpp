// The shader-text writer: its layout, its buffer rule, and what comes back
// when its text is read again.
#include <gtest/gtest.h>

#include "shader_fixture.h"

namespace orvix::test {
namespace {

// Returns the text of the passes without the closing zero. The first call has no buffer and just
// measures, the second fills a string of that size. The measured length counts the zero, so it is
// taken off at the end. The source points into the vector, which must stay unchanged between the
// two calls.
std::string Written(const char* name, bool dynamic, std::vector<ShaderPassDesc>& passes) {
  const ShaderTextSource source{name, dynamic, static_cast<int>(passes.size()), passes.data()};
  std::string text(WriteShaderText(source, nullptr, 0), '\0');
  WriteShaderText(source, text.data(), static_cast<uint32_t>(text.size()));
  text.pop_back();
  return text;
}

// The whole text of one default pass with one stage, compared byte for byte, tabs and comment
// lines included. Blend factors, alpha function and colour tracks are missing because the writer
// leaves them out while they are switched off or have no keys.
constexpr const char* kDefaultPass =
    "!!Q5CS\n"
    "\n"
    "Shader \"S\"{\n"
    "\n"
    "\tStreamStatic = (POSITION,NORMAL,UV0)\n"
    "\n"
    "\tPass \"\" {\n"
    "\t\t# Vertex stream declaration\n"
    "\t\tStreamMask = (POSITION,NORMAL,UV0)\n"
    "\t\t\n"
    "\t\t# Render states declaration\n"
    "\t\tStates {\n"
    "\t\t\tpolygonmode = SOLID\n"
    "\t\t\tlinewidth = 1\n"
    "\t\t\talphablend = FALSE\n"
    "\t\t\talphatest = FALSE\n"
    "\t\t\tcolormask = (TRUE, TRUE, TRUE, TRUE)\n"
    "\t\t\tusevertexprogram = FALSE\n"
    "\t\t\tusefragmentprogram = FALSE\n"
    "\t\t\tuseregistercombiners = FALSE\n"
    "\t\t\tztest = TRUE\n"
    "\t\t\tzfunc = LE\n"
    "\t\t\tzwrite = TRUE\n"
    "\t\t\tnormalize = FALSE\n"
    "\t\t\tcull = BACK\n"
    "\t\t\tlighting = TRUE\n"
    "\t\t\tcolormaterial = MATERIAL\n"
    "\t\t\tmaterial = (\n"
    "\t\t\t\t(1,1,1,1),\n"
    "\t\t\t\t(0,0,0,0),\n"
    "\t\t\t\t(1,1,1,1),\n"
    "\t\t\t\t(0,0,0,0),\n"
    "\t\t\t\t0\n"
    "\t\t\t)\n"
    "\t\t}\n"
    "\t\t# Stage declaration\n"
    "\t\tStages {\n"
    "\t\t\t{\n"
    "\t\t\t\tcolorop = (MODULATE,PREV,TEXTURE,NONE,1)\n"
    "\t\t\t\talphaop = (MODULATE,PREV,TEXTURE,NONE,1)\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t}\n"
    "}\n";

TEST_F(ShaderTextTest, ADefaultPassWritesTheExactLayout) {
  std::vector<ShaderPassDesc> passes(1);
  passes[0].AddStage();
  // The text above depends on this mask: 0x1 is POSITION, 0x2 is NORMAL and 0x80000000 is UV0.
  // Stopping here tells a changed default from a changed layout.
  ASSERT_EQ(passes[0].GetStreamMask(), 0x80000003u);
  EXPECT_EQ(Written("S", false, passes), kDefaultPass);
}

// The writer returns the full length whatever the buffer's size, so a caller can see that its text
// was cut. What it stores never passes the given size and ends with a zero.
TEST_F(ShaderTextTest, TheBufferRuleOfTheWriter) {
  std::vector<ShaderPassDesc> passes(1);
  const ShaderTextSource source{"S", false, 1, passes.data()};
  const uint32_t length = WriteShaderText(source, nullptr, 0);
  // With size 1 there is room for the zero alone. The second character is a guard that must stay
  // untouched.
  char one[2] = {'x', 'x'};
  EXPECT_EQ(WriteShaderText(source, one, 1), length);
  EXPECT_EQ(one[0], '\0');
  EXPECT_EQ(one[1], 'x');
  std::string small(8, 'x');
  EXPECT_EQ(WriteShaderText(source, small.data(), 8), length);
  // Size 8 holds seven characters and the zero. The count of 7 takes the first line with its line
  // break and leaves out the second break.
  EXPECT_EQ(small, std::string("!!Q5CS\n\n", 7) + '\0');
  // Installed as the shaders' writer.
  InstallShaderTextWriter();
  // Same name and one fresh pass, as in the source above, so the text written through the shader
  // must have the same length.
  IShader* shader = device.AllocShader("S");
  shader->AddPass();
  EXPECT_EQ(shader->WriteToText(nullptr, 0), length);
}

// The shader's own stream list is gathered from the masks of its passes, whereas each StreamMask
// shows one pass.
TEST_F(ShaderTextTest, StreamListsSetsAndValuesWithoutWords) {
  std::vector<ShaderPassDesc> passes(2);
  passes[0].SetStreamMask(0x20);
  // 0x1F is five bits but gives six names, so two names share a bit. 0xC0000000 is 3 in set 0,
  // hence UVW0; 0x01000000 is 1 in set 3, hence U3; 0x00020000 is 2 in set 7, hence UV7.
  passes[1].SetStreamMask(0x1F | 0xC0000000 | 0x00020000 | 0x01000000);
  passes[1].AddStage();
  // The disabled operation and argument 9 have no word. The writer leaves their places empty and
  // keeps the commas, so the later values stay in position.
  passes[1].SetColorOp(0, TEXTUREOP_DISABLE, 0xC001, 9, 0, 3);
  passes[1].SetAlphaEnable(true);
  passes[1].SetAlphaTestEnable(true);
  passes[1].SetAlphaFunc(6);
  passes[1].SetAlphaRef(0.25f);
  passes[1].SetLightEnable(false);
  passes[1].SetVertexProgramEnable(true);
  // This sets one key per channel at time 0, so the key inserted next is red's second. Its 1500 ms
  // are written as 1.5 seconds, and its tiny value without an exponent, which the reader would not
  // accept.
  passes[1].SetBlendColor(0.5f, 1, 1, 1);
  passes[1].BlendColor()[0].InsertKey(1500, 0.00001f);
  const std::string text = Written("S", true, passes);
  EXPECT_NE(
      text.find("\tStreamDynamic = (POSITION,NORMAL,COLOR0,COLOR1,FOGCOORD,WEIGHT,UVW0,U3,UV7)\n"),
      std::string::npos);
  EXPECT_NE(text.find("\t\tStreamMask = ()\n"), std::string::npos) << "bit 0x20 has no name";
  EXPECT_NE(text.find("\t\t\t\tcolorop = (,PREV(ALPHAONLY, INVERT),,NONE,3)\n"), std::string::npos);
  EXPECT_NE(
      text.find("\t\t\tblendsrc = SRCALPHA\n\t\t\tblenddst = INVSRCALPHA\n\t\t\tblendcolor = {\n"
                "\t\t\t\t{\n\t\t\t\t\ttype = STEP\n\t\t\t\t\trepeat = CLAMPED\n"
                "\t\t\t\t\tkeypoints = (\n\t\t\t\t\t\t(0, 0.5),\n\t\t\t\t\t\t(1.5, 0.00001)\n"
                "\t\t\t\t\t)\n\t\t\t\t}\n"),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("\t\t\talphatest = TRUE\n\t\t\talphafunc = NEVER\n\t\t\talpharef = 0.25\n"),
            std::string::npos);
  // The program is switched on but was never given a name, so an empty string is written and the
  // line is not left out.
  EXPECT_NE(text.find("\t\t\tusevertexprogram = TRUE\n\t\t\tvertexprogram = \"\"\n"),
            std::string::npos);
  // The closing brace straight after the lighting line shows that colormaterial and material are
  // left out while lighting is off.
  EXPECT_NE(text.find("\t\t\tlighting = FALSE\n\t\t}\n"), std::string::npos) << "no material";
  EXPECT_EQ(text.find("diffusecolor"), std::string::npos) << "tracks without keys";
}

// The two passes split the work, because the writer leaves out what is switched off: the first has
// lighting and a material, the second has blending, alpha test, a fragment program and diffuse
// tracks.
TEST_F(ShaderTextTest, PassesWithWordsForEveryValueComeBack) {
  std::vector<ShaderPassDesc> passes(2);
  passes[0].SetName("first");
  passes[0].SetStreamMask(0x80000003);
  passes[0].AddStage();
  passes[0].AddStage();
  // 0x8004 is the constant with ALPHAONLY and 0x4002 is diffuse with INVERT, so one modifier at a
  // time goes through the text.
  passes[0].SetColorOp(1, TEXTUREOP_LERP, 0x8004, 0x4002, 3, 4);
  passes[0].SetAlphaOp(1, TEXTUREOP_REPLACE, 3, 0, 0, 1);
  passes[0].SetCullMode(2);
  passes[0].SetZFunc(3);
  passes[0].SetColorMaterial(3);
  Material m;
  m.specular[1] = 0.125f;
  m.shininess = 12.5f;
  passes[0].SetMaterial(m);
  passes[0].SetPolygonMode(2);
  // A whole number, because the reader would cut a fraction.
  passes[0].SetLineWidth(3);
  passes[1].SetName("second");
  passes[1].SetStreamMask(0x7);
  passes[1].SetAlphaEnable(true);
  passes[1].SetAlphaSrcBlend(6);
  passes[1].SetAlphaDestBlend(13);
  passes[1].SetAlphaTestEnable(true);
  passes[1].SetAlphaFunc(2);
  passes[1].SetAlphaRef(0.75f);
  passes[1].SetFragmentProgramEnable(true);
  passes[1].SetFragmentProgram("fp.cg");
  passes[1].SetColorMask(false, true, false, true);
  passes[1].SetLightEnable(false);
  // Each channel gets its own first time and value, 0, 250, 500 and 750 ms with 0.5 to 3.5, so
  // swapped channels would show. As seconds these are quarters, which a float holds exactly, so no
  // millisecond is lost on the way back.
  for (int c = 0; c < 4; ++c) {
    passes[1].DiffuseColor()[c].SetInterpType(2);
    passes[1].DiffuseColor()[c].SetRepeatMode(0);
    passes[1].DiffuseColor()[c].InsertKey(250 * c, 0.5f + c);
    passes[1].DiffuseColor()[c].InsertKey(4000, 1.25f);
  }
  IShader* shader = read(Written("round", false, passes));
  ASSERT_NE(shader, nullptr) << log.messages().back();
  ASSERT_EQ(shader->GetNumPasses(), 2);
  for (int i = 0; i < 2; ++i) {
    const ShaderPassDesc& a = passes[static_cast<size_t>(i)];
    const ShaderPassDesc& b = shader->GetPass(i)->Desc();
    EXPECT_STREQ(b.GetName(), a.GetName());
    EXPECT_EQ(b.GetStreamMask(), a.GetStreamMask());
    ASSERT_EQ(b.GetNumberStages(), a.GetNumberStages());
    for (int s = 0; s < a.GetNumberStages(); ++s) {
      // The pairs hold addresses, so both operations of a stage are compared in place through one
      // loop body.
      for (const auto& [x, y] : {std::pair{&a.TexUnit(s).GetColorOp(), &b.TexUnit(s).GetColorOp()},
                                 std::pair{&a.TexUnit(s).GetAlphaOp(), &b.TexUnit(s).GetAlphaOp()}})
        EXPECT_EQ((std::vector<int>{x->op, x->arg1, x->arg2, x->arg3, x->scale}),
                  (std::vector<int>{y->op, y->arg1, y->arg2, y->arg3, y->scale}));
    }
    EXPECT_EQ(b.GetCullMode(), a.GetCullMode());
    EXPECT_EQ(b.GetZFunc(), a.GetZFunc());
    EXPECT_EQ(b.GetZTestEnable(), a.GetZTestEnable());
    EXPECT_EQ(b.GetZWriteEnable(), a.GetZWriteEnable());
    EXPECT_EQ(b.GetLightEnable(), a.GetLightEnable());
    EXPECT_EQ(b.GetPolygonMode(), a.GetPolygonMode());
    EXPECT_EQ(b.GetLineWidth(), a.GetLineWidth());
    EXPECT_EQ(b.GetAlphaEnable(), a.GetAlphaEnable());
    bool am[4], bm[4];
    a.GetColorMask(&am[0], &am[1], &am[2], &am[3]);
    b.GetColorMask(&bm[0], &bm[1], &bm[2], &bm[3]);
    EXPECT_TRUE(std::equal(am, am + 4, bm));
    EXPECT_EQ(b.GetFragmentProgramEnable(), a.GetFragmentProgramEnable());
  }
  // The material is compared for the first pass alone: the second has lighting off, so its text
  // carries none.
  const ShaderPassDesc& first = shader->GetPass(0)->Desc();
  EXPECT_EQ(first.GetColorMaterial(), 3);
  EXPECT_EQ(first.GetMaterial().specular[1], 0.125f);
  EXPECT_EQ(first.GetMaterial().shininess, 12.5f);
  const ShaderPassDesc& second = shader->GetPass(1)->Desc();
  EXPECT_EQ(second.GetAlphaSrcBlend(), 6);
  EXPECT_EQ(second.GetAlphaDestBlend(), 13);
  EXPECT_EQ(second.GetAlphaFunc(), 2);
  EXPECT_EQ(second.GetAlphaRef(), 0.75f);
  EXPECT_STREQ(second.GetFragmentProgram(), "fp.cg");
  for (int c = 0; c < 4; ++c) {
    const DynamicFloat& x = passes[1].DiffuseColor()[c];
    const DynamicFloat& y = second.DiffuseColor()[c];
    EXPECT_EQ(y.GetInterpType(), 2);
    EXPECT_EQ(y.GetRepeatMode(), 0);
    ASSERT_EQ(y.GetKeyCount(), x.GetKeyCount());
    for (int k = 0; k < x.GetKeyCount(); ++k) {
      EXPECT_EQ(y.GetKey(k).time, x.GetKey(k).time);
      EXPECT_EQ(y.GetKey(k).value, x.GetKey(k).value);
    }
  }
}

// What a write and a read do not keep.
TEST_F(ShaderTextTest, TheDifferencesOfAWriteAndARead) {
  std::vector<ShaderPassDesc> passes(1);
  ShaderPassDesc& p = passes[0];
  p.AddStage();
  p.AddStage();
  // The constant, the fog switch, the effect and the technique set here do not reach the read pass
  // at all, even though the reader knows items for them.
  p.SetConst(1, 0.5f, 0.5f, 0.5f, 0.5f);
  p.SetNoFog(true);
  p.SetEffect("fx");
  p.SetEffectEnable(true);
  p.SetTechnique("t");
  p.SetAlphaFunc(3);  // written only with alpha test on
  p.SetAlphaRef(0.2f);
  p.SetAlphaSrcBlend(1);  // written only with blending on
  p.SetLineWidth(2.5f);
  IShader* shader = read(Written("diff", false, passes));
  ASSERT_NE(shader, nullptr);
  const ShaderPassDesc& b = shader->GetPass(0)->Desc();
  struct Difference {
    const char* what;
    bool kept;
  };
  // Each entry asks whether the value set above came back, and the loop wants every answer to be
  // no. A writer that starts to keep one of them fails here, and its entry then has to go.
  const Difference differences[] = {
      {"stage constant", b.TexUnit(1).GetConstR() == 0.5f},
      {"no fog", b.GetNoFog()},
      {"effect", b.GetEffect() != nullptr || b.GetEffectEnable()},
      {"technique", b.GetTechnique() != nullptr},
      {"alpha function", b.GetAlphaFunc() == 3},
      {"alpha reference", b.GetAlphaRef() == 0.2f},
      {"blend source", b.GetAlphaSrcBlend() == 1},
      {"line width fraction", b.GetLineWidth() == 2.5f},
      {"empty blend colour", b.BlendColor()[0].GetKeyCount() == 0},
  };
  for (const Difference& d : differences) EXPECT_FALSE(d.kept) << d.what;
  // What the text leaves out falls back to the reader's defaults, not to the values of the written
  // pass.
  EXPECT_EQ(b.GetAlphaFunc(), 7);
  EXPECT_EQ(b.GetAlphaRef(), 1.0f);
  EXPECT_EQ(b.GetLineWidth(), 2.0f);
  // An empty blend colour is not written, and the reader fills a missing one with a single key of
  // 1.0 per channel.
  EXPECT_EQ(b.BlendColor()[3].GetKey(0).value, 1.0f);
}

}  // namespace
}  // namespace orvix::test
