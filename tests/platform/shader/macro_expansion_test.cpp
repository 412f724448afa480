// Macros put in place without the preprocessor: whole identifiers outside
// comments and numbers, and a refusal wherever only the preprocessor is
// sure; an HLSL text with macros translates as the same text with the
// macros as #define lines at its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro_expansion.h"
#include "platform/shader/shader_program.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

using platform::shader::Macro;

// One row of the table below. The expected text shows the blank put on both sides of a definition:
// with BONES as 2, "B[BONES]" becomes "B[ 2 ]". An empty definition leaves just those two blanks,
// so "static EXTRA float" ends up with four blanks between its words.
struct ExpansionCase {
  const char* label;
  std::string text;
  std::vector<Macro> macros;
  // An empty expected string would still demand an expansion; a null pointer alone asks for a
  // refusal.
  const char* expanded;  // nullptr: left to the preprocessor
};

// clang-format off
const ExpansionCase kExpansionCases[] = {
    {"whole_identifiers", "float4 B[BONES]; int BONESX = BONES+1;", {{"BONES", "2"}},
     "float4 B[ 2 ]; int BONESX =  2 +1;"},
    {"not_in_comments_or_numbers", "// BONES\n/* B */ x = 2BONES + 0xB + 1.5e-B;", {{"BONES", "2"}, {"B", "3"}},
     "// BONES\n/* B */ x = 2BONES + 0xB + 1.5e-B;"},
    {"definition_lines_become_blanks", "x = N;", {{"N", "1\n+ 2"}}, "x =  1 + 2 ;"},
    {"empty_definition", "static EXTRA float x;", {{"EXTRA", ""}}, "static    float x;"},
    {"directive", "#define N 1\nx = N;", {{"N", "2"}}, nullptr},
    {"quote_in_text", "string s = \"N\"; x = N;", {{"N", "2"}}, nullptr},
    {"backslash_in_text", "x = N;\\", {{"N", "2"}}, nullptr},
    {"definition_names_a_macro", "x = N;", {{"N", "M"}, {"M", "2"}}, nullptr},
    {"definition_names_itself", "x = N;", {{"N", "N + 1"}}, nullptr},
    {"definition_names_itself_after_digits", "x = G;", {{"G", "z % 05G"}}, nullptr},
    {"definition_pastes", "x = N;", {{"N", "a ## b"}}, nullptr},
    {"name_given_twice", "x = N;", {{"N", "1"}, {"N", "2"}}, nullptr},
    {"reserved_prefix", "x = GL_N;", {{"GL_N", "1"}}, nullptr},
    {"reserved_underscores", "x = __N;", {{"__N", "1"}}, nullptr},
    {"reserved_name", "x = VPOS;", {{"VPOS", "1"}}, nullptr},
};
// clang-format on

class MacroExpansion : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(MacroExpansion, PutsMacrosInPlaceOrLeavesThemToThePreprocessor) {
  const ExpansionCase& c = GetParam();
  // A marker that no row expects as a result. A refusal has to leave the output string as it was,
  // so the caller can go on with the text it started from.
  std::string out = "untouched";
  // The third argument lists names that may not be replaced. The reserved_name row depends on it:
  // its macro VPOS has a plain definition, and the name is in this list.
  const bool expanded = platform::shader::ExpandObjectMacros(c.text, c.macros, {"VPOS"}, out);
  if (c.expanded == nullptr) {
    EXPECT_FALSE(expanded);
    EXPECT_EQ(out, "untouched");
  } else {
    ASSERT_TRUE(expanded);
    EXPECT_EQ(out, c.expanded);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MacroExpansion, ::testing::ValuesIn(kExpansionCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Source, profile and macros of one program that is translated twice, with the macros passed in
// two different ways.
struct SameAsDefinesCase {
  const char* label;
  const char* source;
  const char* profile;
  std::vector<Macro> macros;
};

// clang-format off
const SameAsDefinesCase kSameAsDefinesCases[] = {
    {"put_in_place", shader_fixtures::kHlslSkinned, "vs_2_0", {{"BONES", "2"}, {"UNUSED", "0"}}},
    {"left_to_the_preprocessor", shader_fixtures::kHlslSkinned, "vs_3_0", {{"BONES", "COUNT"}, {"COUNT", "3"}}},
    {"pixel_program", shader_fixtures::kHlslPixelSystemValues, "ps_3_0", {{"HALF", "0.5"}}},
};
// clang-format on

class SameAsDefines : public ::testing::TestWithParam<SameAsDefinesCase> {};

// Passes the macros first as an argument and then as text, with the label, profile and entry point
// unchanged, so a difference in the results comes from the way the macros travelled.
TEST_P(SameAsDefines, TranslatesAsTheTextWithDefineLines) {
  const SameAsDefinesCase& c = GetParam();
  std::string defines;
  // The lines keep the order of the macro list. For BONES as 2 and UNUSED as 0 they are "#define
  // BONES 2" and "#define UNUSED 0".
  for (const Macro& macro : c.macros)
    defines += "#define " + macro.name + " " + macro.definition + "\n";
  platform::shader::ClearTranslationCache();
  const platform::shader::Result given =
      platform::shader::TranslateHlsl(c.label, c.source, c.profile, "main", c.macros, nullptr);
  // The macro list is empty here because the definitions already stand in the source; passing both
  // would define the names twice.
  const platform::shader::Result defined =
      platform::shader::TranslateHlsl(c.label, defines + c.source, c.profile, "main", {}, nullptr);
  ASSERT_TRUE(given.ok);
  ASSERT_TRUE(defined.ok);
  EXPECT_EQ(given.program.glsl, defined.program.glsl);
  EXPECT_EQ(given.program.spirv, defined.program.spirv);
  // Equal sizes are asserted before the loop, since it uses one index for both lists.
  ASSERT_EQ(given.program.constants.size(), defined.program.constants.size());
  for (size_t i = 0; i < given.program.constants.size(); ++i) {
    const platform::shader::Constant& a = given.program.constants[i];
    const platform::shader::Constant& b = defined.program.constants[i];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.set, b.set) << a.name;
    EXPECT_EQ(a.registerIndex, b.registerIndex) << a.name;
    EXPECT_EQ(a.registerCount, b.registerCount) << a.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SameAsDefines, ::testing::ValuesIn(kSameAsDefinesCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orvix::test
