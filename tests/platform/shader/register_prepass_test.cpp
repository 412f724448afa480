// The HLSL register pre-pass: globals without a register take the first
// free registers in declaration order, matrices count their columns (or
// rows when row-major), and int-register and bool globals move into the
// int and bool register arrays; each case's constant table lists where
// every constant the program reads lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shader/shader_program.h"
#include "register_prepass.h"
#include "support/cannot_run.h"
#include "support/shader_checks.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

using platform::shader::RegisterSet;

// A program and the constant table it must produce. In the first-fit row A holds c0 and B holds c2
// by their clauses. M needs four registers in a row, so it passes over the single free c1 and
// takes c3 to c6; C comes later and fits into c1.
struct PrepassCase {
  const char* label;
  const char* profile;
  std::string source;
  std::vector<ExpectedConstant> constants;
};

// clang-format off
const PrepassCase kPrepassCases[] = {
    {"explicit_and_implicit_mixed", "ps_2_0", shader_fixtures::kHlslMixedRegisters,
     {{"Explicit", RegisterSet::Float4, 3, 1}, {"Implicit", RegisterSet::Float4, 1, 1},
      {"Later", RegisterSet::Float4, 0, 1}}},
    {"first_fit_in_declaration_order", "vs_2_0",
     "float4 A : register(c0);\n"
     "float4x4 M;\n"
     "float4 B : register(c2);\n"
     "float4 C;\n"
     "float4 main(float4 p : POSITION) : POSITION { return mul(p, M) + A + B + C; }\n",
     {{"A", RegisterSet::Float4, 0, 1}, {"M", RegisterSet::Float4, 3, 4},
      {"B", RegisterSet::Float4, 2, 1}, {"C", RegisterSet::Float4, 1, 1}}},
    {"arrays_and_matrix_packing", "vs_2_0",
     "float4 Arr[3];\n"
     "float4x3 Columns;\n"
     "row_major float4x3 Rows;\n"
     "#pragma pack_matrix(row_major)\n"
     "float3x4 Packed;\n"
     "float4 main(float4 p : POSITION) : POSITION {\n"
     "  return Arr[2] + float4(mul(p, Columns) + mul(p, Rows), 1) + float4(mul(Packed, p), 0);\n"
     "}\n",
     {{"Arr", RegisterSet::Float4, 0, 3}, {"Columns", RegisterSet::Float4, 3, 3},
      {"Rows", RegisterSet::Float4, 6, 4}, {"Packed", RegisterSet::Float4, 10, 3}}},
    {"int_and_bool_registers", "ps_3_0",
     "int4 Counts : register(i2);\n"
     "int Single : register(i5);\n"
     "bool Flag : register(b3);\n"
     "bool Other;\n"
     "float4 Base;\n"
     "float4 main(float4 colour : COLOR0) : COLOR0 {\n"
     "  float4 sum = Base;\n"
     "  for (int k = 0; k < Counts.y; ++k) sum += colour;\n"
     "  if (Flag) sum *= Single;\n"
     "  if (Other) sum += float4(Counts);\n"
     "  return sum;\n"
     "}\n",
     {{"Counts", RegisterSet::Int4, 2, 1}, {"Single", RegisterSet::Int4, 5, 1},
      {"Flag", RegisterSet::Boolean, 3, 1}, {"Other", RegisterSet::Boolean, 0, 1},
      {"Base", RegisterSet::Float4, 0, 1}}},
};
// clang-format on

class RegisterPrepass : public ::testing::TestWithParam<PrepassCase> {};

TEST_P(RegisterPrepass, ConstantTablesMatchTheCase) {
  // Comes before the translation because the check for faults further down relies on these
  // external tools.
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  const PrepassCase& c = GetParam();
  const platform::shader::Result result =
      platform::shader::TranslateHlsl(c.label, c.source, c.profile, "main", {}, nullptr);
  std::string errors;
  for (const std::string& error : result.errors) errors += error + "\n";
  // The joined errors are printed here, and the test ends, since a failed program has no tables to
  // compare.
  ASSERT_TRUE(result.ok) << errors;
  // Both helpers return a description of what is wrong, so an empty string means a match and a
  // failure prints the details.
  EXPECT_EQ(shaderToolFaults(result.program), "");
  EXPECT_EQ(constantTableDifferences(result.program, c.constants), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RegisterPrepass, ::testing::ValuesIn(kPrepassCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Takes the int and bool row of the table by its position, so a row inserted before it would
// change the program tested here. The arrays have 16 elements although the highest registers used
// are i5 and b3, and bools are stored as int.
TEST(RegisterPrepassArrays, IntAndBoolRegistersAreTheStagesArrays) {
  const platform::shader::Result result = platform::shader::TranslateHlsl(
      "arrays", kPrepassCases[3].source, "ps_3_0", "main", {}, nullptr);
  ASSERT_TRUE(result.ok);
  EXPECT_NE(result.program.glsl.find("uniform ivec4 PixelIntConstants[16]"), std::string::npos)
      << result.program.glsl;
  EXPECT_NE(result.program.glsl.find("uniform int PixelBoolConstants[16]"), std::string::npos)
      << result.program.glsl;
  // Only the float global stays in the float array.
  EXPECT_EQ(result.program.floatRegisters >= 1, true);
}

// Calls the pre-pass directly and checks the rewritten text, without translating it.
TEST(RegisterPrepassText, ClausesAreAddedAndTakenOut) {
  // B claims c0, so A, though declared first, gets c1, and C gets c2. The static global, the
  // prototype and the struct lie between them and take no register.
  const platform::shader::RegisterPrepass prepass = platform::shader::AssignRegisters(
      "float4 A, B : register(c0);\nint N : register(i1);\nstatic float4 Hidden;\n"
      "float4 f(float4 x);\nstruct S { float4 m; };\nfloat4 C = {1, 2, 3, 4};\n",
      "vs_3_0");
  EXPECT_EQ(prepass.error, "");
  // A declaration with several names gets a clause for each name, placed directly after it.
  EXPECT_NE(prepass.text.find("float4 A : register(c1), B : register(c0);"), std::string::npos)
      << prepass.text;
  // An int global with an int register loses its clause in the text; its register number is kept
  // in the list of moved globals instead.
  EXPECT_NE(prepass.text.find("int N;"), std::string::npos) << prepass.text;
  EXPECT_NE(prepass.text.find("static float4 Hidden;"), std::string::npos) << prepass.text;
  // The added clause has to stand before the initializer, as HLSL syntax requires.
  EXPECT_NE(prepass.text.find("float4 C : register(c2) = {1, 2, 3, 4};"), std::string::npos)
      << prepass.text;
  // The size is asserted first because the next check reads element 0. N is the single entry: the
  // float globals stay where they are.
  ASSERT_EQ(prepass.moved.size(), 1u);
  EXPECT_EQ(prepass.moved[0].registerIndex, 1);
  // The 16 int registers run from i0 to i15, so i16 is the first number out of range. The next
  // check asks for 5000 registers in a row, which must also end in an error instead of an
  // assignment.
  EXPECT_NE(platform::shader::AssignRegisters("int N : register(i16);\n", "vs_3_0").error, "");
  EXPECT_NE(platform::shader::AssignRegisters("float4 Big[5000];\n", "vs_3_0").error, "");
}

}  // namespace
}  // namespace orvix::test
