// Assembly and bytecode programs read register n of each register file at
// element n of the stage's array, whichever registers they read, and the
// array holds every register read: the devices upload the arrays by
// register number.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/shader/shader_program.h"
#include "support/cannot_run.h"
#include "support/shader_checks.h"

namespace orvix::test {
namespace {

using platform::shader::RegisterSet;

struct RegisterIndexCase {
  const char* label;
  const char* source;
  const char* array;       // "PixelConstants", "VertexIntConstants", ...
  int length;              // the array's declared length
  std::set<int> elements;  // the elements read with a constant index
  std::vector<ExpectedConstant> constants;
};

// clang-format off
const RegisterIndexCase kRegisterIndexCases[] = {
    {"ps20_c2", "ps_2_0\nmov oC0, c2\n", "PixelConstants", 3, {2}, {{"c2", RegisterSet::Float4, 2, 1}}},
    {"ps20_c0_c5", "ps_2_0\nadd oC0, c0, c5\n", "PixelConstants", 6, {0, 5},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c5", RegisterSet::Float4, 5, 1}}},
    {"ps20_def_c7", "ps_2_0\ndef c7, 0, 0, 0.5, 0\nadd oC0, c4, c7\n", "PixelConstants", 5, {4},
     {{"c4", RegisterSet::Float4, 4, 1}}},
    {"ps11_c2", "ps_1_1\nmov r0, c2\n", "PixelConstants", 3, {2}, {{"c2", RegisterSet::Float4, 2, 1}}},
    {"ps13_c0_c5", "ps_1_3\nadd r0, c0, c5\n", "PixelConstants", 6, {0, 5},
     {{"c0", RegisterSet::Float4, 0, 1}, {"c5", RegisterSet::Float4, 5, 1}}},
    {"ps30_c2", "ps_3_0\nmov oC0, c2\n", "PixelConstants", 3, {2}, {{"c2", RegisterSet::Float4, 2, 1}}},
    {"vs11_c2", "vs_1_1\ndcl_position v0\nmov oPos, v0\nmov oD0, c2\n", "VertexConstants", 3, {2},
     {{"c2", RegisterSet::Float4, 2, 1}}},
    {"vs20_c0_c5", "vs_2_0\ndcl_position v0\nmov oPos, v0\nadd oD0, c0, c5\n", "VertexConstants", 6,
     {0, 5}, {{"c0", RegisterSet::Float4, 0, 1}, {"c5", RegisterSet::Float4, 5, 1}}},
    {"vs30_c7", "vs_3_0\ndcl_position v0\ndcl_position o0\ndcl_color o1\nmov o0, v0\nmov o1, c7\n",
     "VertexConstants", 8, {7}, {{"c7", RegisterSet::Float4, 7, 1}}},
    // The table over c0..c255 of a relative program; its direct reads too.
    {"vs20_relative", "vs_2_0\ndcl_position v0\nmova a0.x, c3.x\nmov oPos, v0\nadd oD0, c2, c[a0.x + 4]\n",
     "VertexConstants", 256, {2, 3}, {{"c", RegisterSet::Float4, 0, 256}}},
    {"vs11_relative", "vs_1_1\ndcl_position v0\nmov a0.x, c3.x\nmov oPos, v0\nadd oD0, c2, c[a0.x + 4]\n",
     "VertexConstants", 256, {2, 3}, {{"c", RegisterSet::Float4, 0, 256}}},
    {"ps30_int", "ps_3_0\nmov r0, c0\nrep i2\nadd r0, r0, c1\nendrep\nmov oC0, r0\n",
     "PixelIntConstants", 3, {2}, {{"i2", RegisterSet::Int4, 2, 1}}},
    {"ps30_bool", "ps_3_0\nmov r0, c0\nif b3\nmov r0, c1\nendif\nmov oC0, r0\n",
     "PixelBoolConstants", 4, {3}, {{"b3", RegisterSet::Boolean, 3, 1}}},
    {"vs20_loop", "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov r0, c0\nloop aL, i1\nadd r0, r0, c1\nendloop\nmov oD0, r0\n",
     "VertexIntConstants", 2, {1}, {{"i1", RegisterSet::Int4, 1, 1}}},
};
// clang-format on

// The declared length of `array` in the GLSL and the elements it reads
// with a literal index; -1 when it declares none.
int DeclaredLength(const std::string& glsl, const std::string& array, std::set<int>& elements) {
  int length = -1;
  const std::regex declared("uniform \\w+ " + array + "\\[(\\d+)\\]");
  std::smatch match;
  if (std::regex_search(glsl, match, declared)) length = std::stoi(match[1]);
  const std::regex read("\\b" + array + "\\[(\\d+)\\]");
  const std::string body = glsl.substr(match.empty() ? 0 : match.position(0) + match.length(0));
  for (auto it = std::sregex_iterator(body.begin(), body.end(), read); it != std::sregex_iterator();
       ++it)
    elements.insert(std::stoi((*it)[1].str()));
  return length;
}

class RegisterIndex : public ::testing::TestWithParam<RegisterIndexCase> {};

TEST_P(RegisterIndex, ReadsEachRegisterAtItsNumber) {
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  const RegisterIndexCase& c = GetParam();
  const platform::shader::Result assembled =
      platform::shader::TranslateAssembly(c.label, c.source, {}, nullptr);
  std::string errors;
  for (const std::string& error : assembled.errors) errors += error + "\n";
  ASSERT_TRUE(assembled.ok) << errors;
  // The assembler's bytecode again, as a program from outside (with the
  // constant table the assembler writes for a relative program).
  const std::vector<uint8_t>& bytecode = assembled.program.bytecode;
  const platform::shader::Result outside =
      platform::shader::TranslateBytecode(bytecode.data(), bytecode.size());
  ASSERT_TRUE(outside.ok);
  for (const platform::shader::Program* program : {&assembled.program, &outside.program}) {
    EXPECT_EQ(shaderToolFaults(*program), "");
    std::set<int> elements;
    EXPECT_EQ(DeclaredLength(program->glsl, c.array, elements), c.length) << program->glsl;
    EXPECT_EQ(elements, c.elements) << program->glsl;
    EXPECT_EQ(constantTableDifferences(*program, c.constants), "");
    if (c.constants.front().set == RegisterSet::Float4)
      EXPECT_EQ(program->floatRegisters, c.length);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, RegisterIndex, ::testing::ValuesIn(kRegisterIndexCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orvix::test
