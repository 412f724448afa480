// Both front ends translate each fixture to SPIR-V that the validator takes
// and GLSL that glslang's GLSL front end takes, with the constant table the
// case expects.
#include <gtest/gtest.h>

#include <map>

#include "platform/shader/shader_program.h"
#include "support/cannot_run.h"
#include "support/shader_checks.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

using platform::shader::RegisterSet;
namespace fx = shader_fixtures;

// A row's profile picks the front end. Its label serves twice: as the source name handed to the
// translator and as the test's name suffix, so labels must be unique and hold only letters, digits
// and underscores, as GoogleTest requires.
struct TranslationCase {
  const char* label;
  const char* source;
  const char* profile;  // nullptr: assembly
  // Handed to whichever front end runs. hlsl_skinned is the one row that defines a macro, BONES as
  // 2; the others pass an empty list.
  std::vector<platform::shader::Macro> macros;
  // Each entry gives name, register set, first register and register count. Numbers run per set,
  // so draw_asm_int_bool_pixel expects c0, i0 and b0 all at index 0. In assembly the name is the
  // register itself, except that samplers read "Sampler1" and the rows expecting 256 registers
  // have the one name "c". In HLSL it is the variable's name, and order in the source need not be
  // register order: hlsl_mixed_registers expects Explicit at 3 but Later at 0.
  std::vector<ExpectedConstant> constants;
};

// Stands in for a folder of include files, keyed by the exact text between the quotes of an
// #include. Both common.fxh and position.inc include a second entry, so a lookup can come from
// inside an included text as well as from the fixture.
const std::map<std::string, std::string> kTranslationIncludes = {
    {"common.fxh", "#include \"scale.fxh\"\n#define FACTOR 0.5\n"},
    {"scale.fxh", "float4 Scale(float4 c) { return c * 2; }\n"},
    // An assembly include that includes another: the assembler's own
    // pass reads them again.
    {"position.inc", "#include \"names.inc\"\n#define OUT_POSITION oPos\n"},
    {"names.inc", "#define IN_POSITION v0\n"},
};

// Runs one row through the front end it names and hands back the result unchecked, so the test
// decides what counts as a failure. Both front ends get the same include callback and the row's
// macros.
platform::shader::Result TranslateCase(const TranslationCase& c) {
  // Returns false for a name that is not in the map and leaves text untouched. It captures
  // nothing, since the map has static storage, so it holds no reference into this call.
  auto includes = [](const std::string& name, std::string& text) {
    auto found = kTranslationIncludes.find(name);
    if (found == kTranslationIncludes.end()) return false;
    text = found->second;
    return true;
  };
  // The null pointer is the marker for assembly, which needs no profile argument because the
  // source states its own version, such as the vs_2_0 line in asm_includes.
  if (c.profile == nullptr)
    return platform::shader::TranslateAssembly(c.label, c.source, c.macros, includes);
  // The entry point is fixed, so a new HLSL fixture has to name its function main.
  return platform::shader::TranslateHlsl(c.label, c.source, c.profile, "main", c.macros, includes);
}

// clang-format off
const TranslationCase kTranslationCases[] = {
    {"vs_lighting", fx::kVsLighting, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c4", RegisterSet::Float4, 4, 1}, {"c6", RegisterSet::Float4, 6, 1}}},
    {"vs_texldl", fx::kVsTexldl, nullptr, {}, {{"Sampler0", RegisterSet::Sampler, 0, 1}}},
    {"ps_lerp", fx::kPsLerp, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"Sampler1", RegisterSet::Sampler, 1, 1}}},
    {"ps11_lerp", fx::kPs11Lerp, nullptr, {}, {{"c0", RegisterSet::Float4, 0, 1}}},
    {"ps11_cnd", fx::kPs11Cnd, nullptr, {}, {}},
    {"ps13_texbem", fx::kPs13Texbem, nullptr, {}, {}},
    {"ps13_texm3x2", fx::kPs13Texm3x2, nullptr, {}, {}},
    {"ps_texkill_cmp", fx::kPsTexkillCmp, nullptr, {}, {{"c1", RegisterSet::Float4, 1, 1}}},
    {"ps2x_gradients", fx::kPs2xGradients, nullptr, {}, {}},
    {"ps3_if_else", fx::kPs3IfElse, nullptr, {}, {{"c2", RegisterSet::Float4, 2, 1}}},
    {"vs_mova_relative", fx::kVsMovaRelative, nullptr, {}, {{"c", RegisterSet::Float4, 0, 256}}},
    {"vs_loop_relative", fx::kVsLoopRelative, nullptr, {}, {{"c", RegisterSet::Float4, 0, 256}}},
    {"vs11_skinning", fx::kVs11Skinning, nullptr, {}, {{"c", RegisterSet::Float4, 0, 256}}},
    {"hlsl_skinned", fx::kHlslSkinned, "vs_2_0", {{"BONES", "2"}},
     {{"WorldViewProjection", RegisterSet::Float4, 0, 4}, {"LightDirection", RegisterSet::Float4, 4, 1},
      {"Bones", RegisterSet::Float4, 10, 6}}},
    {"hlsl_ps_lerp", fx::kHlslPsLerp, "ps_2_0", {},
     {{"Blend", RegisterSet::Float4, 0, 1}, {"First", RegisterSet::Sampler, 0, 1},
      {"Second", RegisterSet::Sampler, 1, 1}}},
    {"hlsl_out_parameters", fx::kHlslVsOutParameters, "vs_1_1", {},
     {{"Transform", RegisterSet::Float4, 0, 4}, {"Tint", RegisterSet::Float4, 4, 1}}},
    {"hlsl_position_return", fx::kHlslPositionReturn, "vs_3_0", {}, {}},
    {"hlsl_pixel_system_values", fx::kHlslPixelSystemValues, "ps_3_0", {}, {}},
    {"hlsl_mrt", fx::kHlslMrt, "ps_2_0", {}, {}},
    {"hlsl_mixed_registers", fx::kHlslMixedRegisters, "ps_2_0", {},
     {{"Explicit", RegisterSet::Float4, 3, 1}, {"Later", RegisterSet::Float4, 0, 1}}},
    {"hlsl_includes", fx::kHlslIncludes, "ps_2_0", {}, {}},
    {"asm_includes", "#include \"position.inc\"\nvs_2_0\ndcl_position IN_POSITION\nmov OUT_POSITION, IN_POSITION\n",
     nullptr, {}, {}},
    {"hlsl_intrinsics", fx::kHlslIntrinsics, "ps_3_0", {},
     {{"Map", RegisterSet::Sampler, 0, 1}, {"Sky", RegisterSet::Sampler, 1, 1}}},
    // The draw tests' programs.
    {"draw_asm_pass_vertex", fx::kAsmPassVertex, nullptr, {}, {}},
    {"draw_asm11_pass_vertex", fx::kAsm11PassVertex, nullptr, {}, {}},
    {"draw_hlsl_pass_vertex", fx::kHlslPassVertex, "vs_3_0", {}, {}},
    {"draw_asm_lerp_pixel", fx::kAsmLerpPixel, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c1", RegisterSet::Float4, 1, 1}, {"c2", RegisterSet::Float4, 2, 1}}},
    {"draw_asm11_lerp_pixel", fx::kAsm11LerpPixel, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c1", RegisterSet::Float4, 1, 1}, {"c2", RegisterSet::Float4, 2, 1}}},
    {"draw_hlsl_lerp_pixel", fx::kHlslLerpPixel, "ps_2_0", {},
     {{"First", RegisterSet::Float4, 0, 1}, {"Second", RegisterSet::Float4, 1, 1}, {"Blend", RegisterSet::Float4, 2, 1}}},
    {"draw_asm_branch_pixel", fx::kAsmBranchPixel, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c1", RegisterSet::Float4, 1, 1}, {"c2", RegisterSet::Float4, 2, 1}}},
    {"draw_hlsl_branch_pixel", fx::kHlslBranchPixel, "ps_2_0", {},
     {{"First", RegisterSet::Float4, 0, 1}, {"Second", RegisterSet::Float4, 1, 1}}},
    {"draw_asm_int_bool_pixel", fx::kAsmIntBoolPixel, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"i0", RegisterSet::Int4, 0, 1}, {"b0", RegisterSet::Boolean, 0, 1}}},
    {"draw_asm_defb_pixel", fx::kAsmDefbPixel, nullptr, {},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c1", RegisterSet::Float4, 1, 1}, {"c2", RegisterSet::Float4, 2, 1}}},
    {"draw_asm_defb_vertex", fx::kAsmDefbVertex, nullptr, {}, {}},
    {"draw_hlsl_int_bool_pixel", fx::kHlslIntBoolPixel, "ps_3_0", {},
     {{"Base", RegisterSet::Float4, 0, 1}, {"Repeats", RegisterSet::Int4, 0, 1}, {"Flag", RegisterSet::Boolean, 0, 1}}},
};
// clang-format on

class Translation : public ::testing::TestWithParam<TranslationCase> {};

// Checks run from coarse to fine: the translation succeeded, the outside tools accept its output,
// and the constant table matches. The last two are EXPECTs on a text of differences, so one run
// can report both, and an empty text means there are none.
TEST_P(Translation, TranslatesValidatesAndReportsItsConstants) {
  // Asked before translating, so a machine without the tools reports that instead of a shader
  // fault.
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  const TranslationCase& c = GetParam();
  const platform::shader::Result result = TranslateCase(c);
  // Joined one per line, so a failed translation prints all its errors in a single message.
  std::string errors;
  for (const std::string& error : result.errors) errors += error + "\n";
  // Stops the test here, because the program of a failed translation is not worth handing to the
  // tools.
  ASSERT_TRUE(result.ok) << errors;
  EXPECT_EQ(shaderToolFaults(result.program), "");
  EXPECT_EQ(constantTableDifferences(result.program, c.constants), "");
}

// The lambda builds a std::string because GoogleTest needs that type for a name. The result reads
// like Fixtures/Translation.TranslatesValidatesAndReportsItsConstants/vs_lighting.
INSTANTIATE_TEST_SUITE_P(Fixtures, Translation, ::testing::ValuesIn(kTranslationCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orvix::test
