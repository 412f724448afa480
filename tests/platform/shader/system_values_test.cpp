// System values in the GLSL: a pixel program's position is Direct3D 9's
// (top-left origin, integer pixel corners), and a vertex program's point
// size, from HLSL or assembly, is the point size built-in.
#include <gtest/gtest.h>

#include <string>

#include "platform/shader/shader_program.h"
#include "support/cannot_run.h"
#include "support/shader_checks.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

struct SystemValueCase {
  const char* label;
  const char* source;
  const char* profile;   // nullptr: assembly
  const char* expected;  // in the GLSL
};

const SystemValueCase kSystemValueCases[] = {
    {"hlsl_vpos", shader_fixtures::kHlslPixelSystemValues, "ps_3_0",
     "layout(origin_upper_left, pixel_center_integer) in vec4 gl_FragCoord;"},
    {"asm_vpos", "ps_3_0\ndcl vPos.xy\nmov oC0, vPos.xyxy\n", nullptr,
     "layout(origin_upper_left, pixel_center_integer) in vec4 gl_FragCoord;"},
    {"hlsl_psize",
     "float Size : register(c0);\n"
     "void main(float4 p : POSITION, out float4 position : POSITION, out float size : PSIZE) {\n"
     "  position = p;\n  size = Size;\n}\n",
     "vs_2_0", "gl_PointSize ="},
    {"asm_psize", "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oPts, c0.x\n", nullptr,
     "gl_PointSize ="},
};

class SystemValues : public ::testing::TestWithParam<SystemValueCase> {};

TEST_P(SystemValues, ReachTheirBuiltIns) {
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  const SystemValueCase& c = GetParam();
  const platform::shader::Result result =
      c.profile == nullptr
          ? platform::shader::TranslateAssembly(c.label, c.source, {}, nullptr)
          : platform::shader::TranslateHlsl(c.label, c.source, c.profile, "main", {}, nullptr);
  std::string errors;
  for (const std::string& error : result.errors) errors += error + "\n";
  ASSERT_TRUE(result.ok) << errors;
  EXPECT_NE(result.program.glsl.find(c.expected), std::string::npos) << result.program.glsl;
  EXPECT_EQ(shaderToolFaults(result.program), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemValues, ::testing::ValuesIn(kSystemValueCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A pixel program that does not read its position keeps the GLSL default.
TEST(SystemValuesOrigin, OnlyProgramsReadingTheirPositionRedeclareIt) {
  const platform::shader::Result result = platform::shader::TranslateHlsl(
      "plain", shader_fixtures::kHlslPsLerp, "ps_2_0", "main", {}, nullptr);
  ASSERT_TRUE(result.ok);
  EXPECT_EQ(result.program.glsl.find("gl_FragCoord"), std::string::npos);
}

}  // namespace
}  // namespace orvix::test
