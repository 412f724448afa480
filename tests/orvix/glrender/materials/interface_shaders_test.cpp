// The interface toolkit's four shaders, written as texts, read into passes;
// and the depth limit of the parse.
#include <gtest/gtest.h>

#include "shader_fixture.h"

namespace orvix::test {
namespace {

std::string InterfaceShader(const char* name, const char* streams, const char* states,
                            const char* stage) {
  return std::string("!!Q5CS\n\nShader \"") + name + "\"{\n\n\tStreamDynamic = (" + streams +
         ")\n\n\tPass \"\" {\n\t\tStreamMask = (" + streams +
         ")\n\t\tStates {\n\t\t\tcull = BACK\n\t\t\tlighting = FALSE\n\t\t\tzwrite = FALSE\n"
         "\t\t\tzfunc = LE\n" +
         states + "\t\t}\n\t\tStages {\n\t\t\t{\n" + stage + "\t\t\t}\n\t\t}\n\t}\n}\n";
}

constexpr const char* kStencil =
    "\t\t\tstenciltest = FALSE\n\t\t\tstenciltwoside = FALSE\n\t\t\tstencilclear = FALSE\n"
    "\t\t\tstencilclearvalue = 0\n"
    "\t\t\tstencilop {\n\t\t\t\top = (KEEP, KEEP, KEEP)\n\t\t\t\tfunc = ALWAYS\n"
    "\t\t\t\treference = 0\n\t\t\t\twritemask = 0xFFFFFFFF\n\t\t\t\tcomparemask = 0xFFFFFFFF\n"
    "\t\t\t}\n"
    "\t\t\tcolormask = (TRUE, TRUE, TRUE, TRUE)\n\t\t\tusevertexprogram = FALSE\n"
    "\t\t\tusefragmentprogram = FALSE\n\t\t\tuseregistercombiners = FALSE\n"
    "\t\t\tnormalize = FALSE\n";

struct Expected {
  const char* name;
  uint32_t streams;
  int polygonMode;
  float lineWidth;
  bool blend;
  bool alphaTest;
  bool zTest;
  int arg1, arg2;
};

TEST_F(ShaderTextTest, TheFourInterfaceShadersRead) {
  const std::string blend =
      "\t\t\talphablend = TRUE\n\t\t\tblendsrc = SRCALPHA\n"
      "\t\t\tblenddst = INVSRCALPHA\n";
  const std::string test = "\t\t\talphatest = TRUE\n\t\t\talpharef = 0.5\n";
  const std::string texts[] = {
      InterfaceShader("GUI", "POSITION, COLOR0, UV0",
                      ("\t\t\tpolygonmode = SOLID\n\t\t\tlinewidth = 1\n" + blend + test +
                       "\t\t\tztest = FALSE\n" + kStencil)
                          .c_str(),
                      "\t\t\t\tcolorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"
                      "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"),
      InterfaceShader("GUILine", "POSITION, COLOR0, UV0",
                      (std::string("\t\t\tpolygonmode = LINE\n\t\t\tlinewidth = 2\n"
                                   "\t\t\tztest = FALSE\n") +
                       kStencil)
                          .c_str(),
                      "\t\t\t\tcolorop = (MODULATE, DIFFUSE, PREV, NONE, 1)\n"
                      "\t\t\t\talphaop = (MODULATE, DIFFUSE, PREV, NONE, 1)\n"),
      InterfaceShader("GUI_ZTest", "POSITION, COLOR0, UV0",
                      (blend + test + "\t\t\tztest = TRUE\n").c_str(),
                      "\t\t\t\tcolorop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"
                      "\t\t\t\talphaop = (MODULATE, TEXTURE, DIFFUSE, NONE, 1)\n"),
      InterfaceShader("GUILine_ZTest", "POSITION, UV0",
                      ("\t\t\tpolygonmode = LINE\n\t\t\tlinewidth = 2\n" + blend + test +
                       "\t\t\tztest = TRUE\n")
                          .c_str(),
                      "\t\t\t\tcolorop = (MODULATE, PREV, TEXTURE, NONE, 1)\n"
                      "\t\t\t\talphaop = (MODULATE, PREV, TEXTURE, NONE, 1)\n"),
  };
  const Expected expected[] = {
      {"GUI", 0x80000005, 0, 1.0f, true, true, false, 3, 2},
      {"GUILine", 0x80000005, 1, 2.0f, false, false, false, 2, 1},
      {"GUI_ZTest", 0x80000005, 0, 1.0f, true, true, true, 3, 2},
      {"GUILine_ZTest", 0x80000001, 1, 2.0f, true, true, true, 1, 3},
  };
  for (size_t i = 0; i < 4; ++i) {
    const Expected& e = expected[i];
    IShader* shader = read(texts[i]);
    ASSERT_NE(shader, nullptr) << e.name;
    EXPECT_STREQ(shader->GetName(), e.name);
    EXPECT_TRUE(shader->GetDynamicStreams());
    ASSERT_EQ(shader->GetNumPasses(), 1);
    const ShaderPassDesc& p = shader->GetPass(0)->Desc();
    EXPECT_STREQ(p.GetName(), "") << e.name;
    EXPECT_EQ(p.GetStreamMask(), e.streams) << e.name;
    EXPECT_EQ(p.GetPolygonMode(), e.polygonMode) << e.name;
    EXPECT_EQ(p.GetLineWidth(), e.lineWidth) << e.name;
    EXPECT_EQ(p.GetAlphaEnable(), e.blend) << e.name;
    EXPECT_EQ(p.GetAlphaTestEnable(), e.alphaTest) << e.name;
    EXPECT_EQ(p.GetAlphaRef(), e.alphaTest ? 0.5f : 1.0f) << e.name;
    EXPECT_EQ(p.GetAlphaFunc(), 7) << e.name;
    EXPECT_EQ(p.GetZTestEnable(), e.zTest) << e.name;
    EXPECT_FALSE(p.GetZWriteEnable() || p.GetLightEnable()) << e.name;
    EXPECT_EQ(p.GetCullMode(), 1);
    ASSERT_EQ(p.GetNumberStages(), 1) << e.name;
    const ShaderOpInfo& op = p.TexUnit(0).GetColorOp();
    EXPECT_EQ((std::vector<int>{op.op, op.arg1, op.arg2, op.arg3}),
              (std::vector<int>{2, e.arg1, e.arg2, 0}))
        << e.name;
  }
  EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

TEST_F(ShaderTextTest, ATextDeeperThanTheLimitIsRefused) {
  std::string items;
  for (int i = 0; i < 10000; ++i) items += "lighting = TRUE\n";
  EXPECT_EQ(pass("States {\n" + items + "}"), nullptr);
  ASSERT_FALSE(log.messages().empty());
  EXPECT_NE(log.messages().back().find("(parser stack overflow).\n"), std::string::npos)
      << log.messages().back();
  // Well below the limit the same items read.
  EXPECT_NE(pass("States {\n" + items.substr(0, 16 * 5000) + "}", "Half"), nullptr);
}

}  // namespace
}  // namespace orvix::test
