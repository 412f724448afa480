// The shader-text reader: defaults, every item, the first-occurrence rule
// and every error path.
#include <gtest/gtest.h>

#include "shader_fixture.h"

namespace orvix::test {
namespace {

using Lines = std::vector<std::string>;

// The values here are those the reader gives a pass whose text sets nothing. They are not those of
// a pass built in code: that one starts with stream mask 0x80000003, as the writer tests assert.
TEST_F(ShaderTextTest, TheSmallestTextHasTheTextDefaults) {
  IShader* shader = read(
      "!!Q5CS\nShader \"S\" {\n StreamStatic = (POSITION)\n"
      " Pass \"P\" { States { } }\n}\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_STREQ(shader->GetName(), "S");
  EXPECT_FALSE(shader->GetDynamicStreams());
  ASSERT_EQ(shader->GetNumPasses(), 1);
  const ShaderPassDesc& p = shader->GetPass(0)->Desc();
  EXPECT_STREQ(p.GetName(), "P");
  // Without a StreamMask item the mask keeps all 32 bits set, so no stream is held back.
  EXPECT_EQ(p.GetStreamMask(), 0xFFFFFFFFu);
  EXPECT_EQ(p.GetNumberStages(), 0);
  EXPECT_TRUE(p.GetLightEnable());
  EXPECT_EQ(p.GetCullMode(), 1);
  EXPECT_FALSE(p.GetAlphaEnable());
  EXPECT_EQ(p.GetAlphaSrcBlend(), 4);
  EXPECT_EQ(p.GetAlphaDestBlend(), 10);
  EXPECT_EQ(p.GetAlphaFunc(), 7);
  EXPECT_EQ(p.GetAlphaRef(), 1.0f);
  EXPECT_TRUE(p.GetZTestEnable() && p.GetZWriteEnable());
  EXPECT_EQ(p.GetZFunc(), 0);
  EXPECT_EQ(p.GetLineWidth(), 1.0f);
  // A colour is four separate key tracks, one per channel. Blend colour gets a single key of 1.0
  // at time 0 in each, while diffuse colour stays without keys.
  for (int c = 0; c < 4; ++c) {
    ASSERT_EQ(p.BlendColor()[c].GetKeyCount(), 1);
    EXPECT_EQ(p.BlendColor()[c].GetKey(0).value, 1.0f);
    EXPECT_EQ(p.BlendColor()[c].GetKey(0).time, 0);
    EXPECT_EQ(p.DiffuseColor()[c].GetKeyCount(), 0);
  }
  EXPECT_TRUE(p.IsStateDirty() && p.HasConstChanged() && p.HasLightingChanged());
  // The name is looked up before a shader is allocated. That order lets a name already in use be
  // refused without making anything.
  EXPECT_EQ(device.calls[0], "LookupShader S");
  EXPECT_EQ(device.calls[1], "AllocShader S");
  EXPECT_TRUE(log.messages().empty());
}

// The states that the smallest text checks get values away from their defaults here, so an item
// that parsed but was dropped would show. The stencil items have no getter checked; for them the
// test shows that they parse without a message.
TEST_F(ShaderTextTest, EveryItemSetsItsField) {
  ShaderPassDesc* p = pass(
      "StreamMask = (POSITION, NORMAL, COLOR0, COLOR1, WEIGHT, POSITIONBLEND, U0, UV1, UVW7)\n"
      "States {\n"
      " lighting = FALSE cull = NONE alphablend = TRUE blendsrc = INVCONSTALPHA\n"
      " blenddst = DSTCOLOR normalize = TRUE alphatest = TRUE alphafunc = GT alpharef = 0.5\n"
      " ztest = FALSE zfunc = NE zwrite = FALSE nofog = TRUE colormaterial = EMISSION\n"
      " material = ((1, 0.5, 0.25, 1), (0, 0, 0, 1), (0.1, 0.2, 0.3, 0.4), (2, 3, 4, 5), 8)\n"
      " colormask = (TRUE, FALSE, TRUE, FALSE) polygonmode = LINE linewidth = 2.9\n"
      " vertexprogram = \"vp\" usevertexprogram = TRUE fragmentprogram = \"fp\"\n"
      " usefragmentprogram = TRUE registercombiners = \"rc\" useregistercombiners = TRUE\n"
      " effect = \"fx\" useeffect = TRUE technique = \"t\"\n"
      " diffusecolor = { { type = STEP repeat = LOOPED keypoints = ((2, 1), (1.0005, 0.5)) }\n"
      "   { keypoints = ((0, 1)) type = SPLINE repeat = IDENTITY }\n"
      "   { repeat = CLAMPED keypoints = ((0.0, 1.0)) type = LINEAR }\n"
      "   { type = LINEAR repeat = LOOPED keypoints = ((1, 2.0)) } }\n"
      " stenciltest = TRUE stenciltwoside = FALSE stencilclear = TRUE stencilclearvalue = 0xFF\n"
      " stencilop { func = ALWAYS op = (KEEP, INCWRAP, DEC) reference = 1 writemask = 0xFF\n"
      "   comparemask = 255 }\n"
      " stencilopfront { } stencilopback { op = (ZERO, INVERT, REPLACE) }\n"
      "}\n"
      "Stages {\n"
      " { colorop = (MODULATE, TEXTURE, PREV(ALPHAONLY, INVERT), NONE, 2)\n"
      "   alphaop = (LERP, CONSTANT(INVERT), DIFFUSE(ALPHAONLY), TEXTURE, 0x4)\n"
      "   constant = (0.25, 0.5, 0.75, 1) }\n"
      " { }\n"
      "}");
  ASSERT_NE(p, nullptr) << log.messages().size();
  // Each texture coordinate set has two bits, set n at shift 30 - 2n, holding 1 for U, 2 for UV
  // and 3 for UVW. So U0 is 1 << 30 = 0x40000000, UV1 is 2 << 28 = 0x20000000 and UVW7 is 3 << 16
  // = 0x00030000.
  EXPECT_EQ(p->GetStreamMask(),
            0x1u | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40000000 | 0x20000000 | 0x00030000);
  EXPECT_FALSE(p->GetLightEnable());
  EXPECT_EQ(p->GetCullMode(), 2);
  EXPECT_TRUE(p->GetAlphaEnable());
  EXPECT_EQ(p->GetAlphaSrcBlend(), 13);
  EXPECT_EQ(p->GetAlphaDestBlend(), 3);
  EXPECT_TRUE(p->GetNormalizeNormals() && p->GetAlphaTestEnable());
  EXPECT_EQ(p->GetAlphaFunc(), 3);
  EXPECT_EQ(p->GetAlphaRef(), 0.5f);
  EXPECT_FALSE(p->GetZTestEnable() || p->GetZWriteEnable());
  EXPECT_EQ(p->GetZFunc(), 5);
  EXPECT_TRUE(p->GetNoFog());
  EXPECT_EQ(p->GetColorMaterial(), 2);
  // The material tuple goes by position: diffuse comes first, ambient third, emission fourth, and
  // the lone number at the end is the shininess.
  EXPECT_EQ(p->GetMaterial().diffuse[1], 0.5f);
  EXPECT_EQ(p->GetMaterial().ambient[3], 0.4f);
  EXPECT_EQ(p->GetMaterial().emission[0], 2.0f);
  EXPECT_EQ(p->GetMaterial().shininess, 8.0f);
  EXPECT_TRUE(p->GetColorMaskR() && !p->GetColorMaskG() && p->GetColorMaskB() &&
              !p->GetColorMaskA());
  EXPECT_EQ(p->GetPolygonMode(), 1);
  // The text says 2.9: the fraction is cut off, not rounded.
  EXPECT_EQ(p->GetLineWidth(), 2.0f);
  EXPECT_STREQ(p->GetVertexProgram(), "vp");
  EXPECT_STREQ(p->GetFragmentProgram(), "fp");
  EXPECT_STREQ(p->GetRegisterCombiners(), "rc");
  EXPECT_STREQ(p->GetEffect(), "fx");
  EXPECT_STREQ(p->GetTechnique(), "t");
  EXPECT_TRUE(p->GetVertexProgramEnable() && p->GetFragmentProgramEnable() &&
              p->GetRegisterCombinersEnable() && p->GetEffectEnable());
  // The first of the four blocks is the red track. Inside a block, type, repeat and keypoints may
  // come in any order, as the other three blocks show.
  const DynamicFloat& red = p->DiffuseColor()[0];
  EXPECT_EQ(red.GetInterpType(), 0);
  EXPECT_EQ(red.GetRepeatMode(), 0);
  ASSERT_EQ(red.GetKeyCount(), 2);
  // The keys are given as 2 s and then 1.0005 s. The second is 1000.5 ms, loses its half
  // millisecond and moves to the front.
  EXPECT_EQ(red.GetKey(0).time, 1000) << "seconds to whole milliseconds, sorted";
  EXPECT_EQ(red.GetKey(1).time, 2000);
  EXPECT_EQ(p->DiffuseColor()[1].GetInterpType(), 2);
  EXPECT_EQ(p->DiffuseColor()[1].GetRepeatMode(), 2);
  ASSERT_EQ(p->GetNumberStages(), 2);
  const ShaderOpInfo& color = p->TexUnit(0).GetColorOp();
  // An argument is a source number with modifier bits on top: 0x8000 for ALPHAONLY and 0x4000 for
  // INVERT. PREV is 1, so PREV(ALPHAONLY, INVERT) is 0x8000 + 0x4000 + 1 = 0xC001. NONE is 0.
  EXPECT_EQ((std::vector<int>{color.op, color.arg1, color.arg2, color.arg3, color.scale}),
            (std::vector<int>{2, 3, 0xC001, 0, 2}));
  const ShaderOpInfo& alpha = p->TexUnit(0).GetAlphaOp();
  // The same encoding with one modifier at a time: CONSTANT(INVERT) is 0x4000 + 4 and
  // DIFFUSE(ALPHAONLY) is 0x8000 + 2. The scale may be written in hex.
  EXPECT_EQ((std::vector<int>{alpha.op, alpha.arg1, alpha.arg2, alpha.arg3, alpha.scale}),
            (std::vector<int>{8, 0x4004, 0x8002, 3, 4}));
  EXPECT_EQ(p->TexUnit(0).GetConstB(), 0.75f);
  // An empty stage block still counts as a stage, and its colour operation is that of a
  // default-built ShaderOpInfo.
  const ShaderOpInfo fresh;
  EXPECT_EQ(p->TexUnit(1).GetColorOp().op, fresh.op);
  // The streamed part runs only when the check fails, so messages()[0] is not evaluated on an
  // empty log.
  EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

// A repeated item is read to its end and then dropped, and parsing goes on behind it. This holds
// for states and stage items; inside a colour track block a repeated item is a syntax error
// instead, as the bad texts below show.
TEST_F(ShaderTextTest, TheFirstOccurrenceWins) {
  ShaderPassDesc* p = pass(
      "States { lighting = TRUE cull = FRONT lighting = FALSE cull = NONE\n"
      " material = ((1, 1, 1, 1), (0, 0, 0, 0), (1, 1, 1, 1), (0, 0, 0, 0), 3)\n"
      " material = ((0, 0, 0, 0), (0, 0, 0, 0), (0, 0, 0, 0), (0, 0, 0, 0), 9) }\n"
      "Stages { { colorop = (ADD, PREV, TEXTURE, NONE, 1) colorop = (DOT3, PREV, TEXTURE, NONE, 4)"
      " } }");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->GetLightEnable());
  EXPECT_EQ(p->GetCullMode(), 0);
  EXPECT_EQ(p->GetMaterial().shininess, 3.0f);
  EXPECT_EQ(p->TexUnit(0).GetColorOp().op, 5);
  // The later colorop is dropped as a whole: neither its operation nor its scale of 4 gets
  // through.
  EXPECT_EQ(p->TexUnit(0).GetColorOp().scale, 1);
}

// An unknown character costs a log message but not the shader: the item after it is still read.
TEST_F(ShaderTextTest, StrayCharactersAreSkipped) {
  ShaderPassDesc* p = pass("States { lighting = FALSE $ cull = NONE }");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetCullMode(), 2);
  EXPECT_EQ(log.messages(), (Lines{"Shader parser: Error parsing script at line 5($).\n"}));
}

struct BadText {
  const char* body;
  int line;
};

TEST_F(ShaderTextTest, SyntaxErrorsEndTheParseWithTheirLine) {
  const BadText cases[] = {
      {"States { name = \"x\" }", 5},
      {"States {\n STATIC }", 6},
      {"States { }\n\n DYNAMIC", 7},
      {"States { lighting = 1 }", 5},
      {"States { alpharef = TRUE }", 5},
      {"States { stencilclearvalue = 1.5 }", 5},
      {"States { diffusecolor = { { type = STEP repeat = LOOPED } { } { } { } } }", 5},
      {"States { diffusecolor = { { type = STEP type = STEP repeat = LOOPED keypoints = ((0, 1)) "
       "} } }",
       5},
      {"States { blendcolor = { { type = STEP repeat = LOOPED keypoints = () } } }", 5},
      {"States { }\nStages { { colorop = (MODULATE, NONE(INVERT), PREV, NONE, 1) } }", 6},
      {"States { }\nStages { { colorop = (MODULATE, PREV, PREV, NONE, 1.0) } }", 6},
      {"States { }\nStages {\n{ } { } { } { } { } { } { } { }\n{ } }", 8},
      {"StreamMask = ()\nStates { }", 5},
      {"States { cull = BACK", 8},
  };
  for (const BadText& bad : cases) {
    // The device and the log outlive each case. Clearing the calls and counting the messages
    // beforehand ties a failure to the case that caused it.
    device.calls.clear();
    int line = -1;
    const std::string text = std::string("!!Q5CS\nShader \"S\" {\n StreamStatic = (POSITION)\n") +
                             " Pass \"P\" {\n" + bad.body + "\n }\n}\n";
    const size_t logged = log.messages().size();
    EXPECT_EQ(read(text, &line), nullptr) << bad.body;
    EXPECT_EQ(line, bad.line) << bad.body;
    ASSERT_EQ(log.messages().size(), logged + 1) << bad.body;
    EXPECT_EQ(log.messages().back(), "Shader parser: Error parsing script at line " +
                                         std::to_string(bad.line) + "(parse error).\n");
    // The shader is allocated only after its text has parsed, so a syntax error leaves no
    // half-filled shader behind under that name.
    EXPECT_FALSE(device.called("AllocShader S")) << bad.body;
  }
}

// A text that parses well but names an existing shader gives null and leaves the first shader in
// place.
TEST_F(ShaderTextTest, ANameThatExistsMakesNothing) {
  ASSERT_NE(pass("States { }", "Twice"), nullptr);
  int line = -1;
  EXPECT_EQ(pass("States { }", "Twice"), nullptr);
  EXPECT_EQ(
      read("!!Q5CS\nShader \"Twice\" { StreamDynamic = (UV0) Pass \"\" { States { } } }", &line),
      nullptr);
  // The line is not handed back for a duplicate name, although the log message carries one. A
  // caller can't tell from an untouched line that the read went well.
  EXPECT_EQ(line, -1);
  // The inner message brings its own full stop and line break, which is why they stand inside the
  // brackets.
  EXPECT_EQ(log.messages().back(),
            "Shader parser: Error parsing script at line 2(Shader already exists.\n).\n");
  EXPECT_EQ(device.shaders->size(), 1u);
}

// The shader is complete at its closing brace, so an error behind it is reported but does not take
// the shader back. Success has to be judged by the returned pointer, because the line is set here
// as well.
TEST_F(ShaderTextTest, TextAfterTheShaderKeepsTheShader) {
  int line = -1;
  IShader* shader = read(
      "!!Q5CS Shader \"S\" { StreamDynamic = (UV0) Pass \"a\" { States { } } Pass \"b\" { States { "
      "} } }\n\nPass",
      &line);
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(shader->GetDynamicStreams());
  EXPECT_EQ(shader->GetNumPasses(), 2);
  EXPECT_STREQ(shader->GetPass(1)->GetName(), "b");
  EXPECT_EQ(line, 3);
  EXPECT_EQ(log.messages().back(), "Shader parser: Error parsing script at line 3(parse error).\n");
}

TEST_F(ShaderTextTest, NumbersAndHexLiterals) {
  ShaderPassDesc* p = pass(
      "States { }\nStages { { colorop = (REPLACE, TEXTURE, NONE, NONE, 0x123456789) "
      "alphaop = (REPLACE, TEXTURE, NONE, NONE, 0xFF) } }");
  ASSERT_NE(p, nullptr);
  // Of nine hex digits the first eight are kept and the last is dropped. Keeping the low 32 bits
  // would have given 0x23456789 instead.
  EXPECT_EQ(p->TexUnit(0).GetColorOp().scale, 0x12345678);
  EXPECT_EQ(p->TexUnit(0).GetAlphaOp().scale, 255);
  EXPECT_EQ(log.messages(), (Lines{"Warning: Hex literal too large, truncated to 32bits.\n"}));
  // "0X" is no prefix: 0, then unknown characters.
  ShaderPassDesc* upper = pass("States { alpharef = 0XFF }", "Upper");
  // This text and the next use names of their own because the device still holds "S". With that
  // name they would give null as duplicates, whatever their numbers.
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->GetAlphaRef(), 0.0f);
  // The stray characters are logged one at a time, so the last message names the final F.
  EXPECT_EQ(log.messages().back(), "Shader parser: Error parsing script at line 5(F).\n");
  // An exponent is no part of a number.
  EXPECT_EQ(pass("States { alpharef = 1e3 }", "Exp"), nullptr);
}

// Null arguments give null before the device is asked for anything. The line pointer may be null
// too.
TEST_F(ShaderTextTest, NoTextOrNoDeviceReadsNothing) {
  EXPECT_EQ(ReadShaderText(&device, nullptr, nullptr), nullptr);
  EXPECT_EQ(ReadShaderText(nullptr, "!!Q5CS", nullptr), nullptr);
  EXPECT_TRUE(device.calls.empty());
}

}  // namespace
}  // namespace orvix::test
