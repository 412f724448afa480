// The interface toolkit's four shaders, as the GUI manager loads them, read
// into passes; and the depth limit of the parse.
#include <gtest/gtest.h>

#include "orvix/glrender/interface_shader_text.h"
#include "shader_fixture.h"

namespace orvix::test {
namespace {

// Reads each built-in interface shader text through the fixture's parser and compares the
// resulting single pass, field by field, with one row of a table, then checks that parsing logged
// nothing. A second test builds a states block with thousands of items, to show that the parser
// refuses it with a logged stack overflow instead of returning a pass, while half as many items
// still read.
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
  // Row i is compared with the text at index i, so the rows must stay in the order
  // InterfaceShaderText numbers its texts.
  const Expected expected[] = {
      {"GUI", 0x80000005, 0, 1.0f, true, true, false, 3, 2},
      {"GUILine", 0x80000005, 1, 2.0f, false, false, false, 2, 1},
      {"GUI_ZTest", 0x80000005, 0, 1.0f, true, true, true, 3, 2},
      {"GUILine_ZTest", 0x80000001, 1, 2.0f, true, true, true, 1, 3},
  };
  for (size_t i = 0; i < 4; ++i) {
    const Expected& e = expected[i];
    IShader* shader = read(orvix::glrender::InterfaceShaderText(static_cast<int>(i)));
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
    // The reference is 0.5 just where the alpha test is on; GUILine, the one row without it,
    // expects 1.0.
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
  // The streamed message is evaluated on failure alone, so index 0 is read only when a message
  // exists.
  EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

TEST_F(ShaderTextTest, ATextDeeperThanTheLimitIsRefused) {
  std::string items;
  // One item is 16 characters, newline included, so the cut at 16 * 5000 below keeps 5000 whole
  // items.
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
