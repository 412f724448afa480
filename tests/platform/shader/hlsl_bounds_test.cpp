// HLSL that would take glslang past its stack or its preprocessor past any
// sensible size is refused with an error that says why, before glslang
// reads it: deep nesting, long operator chains, macros that double, and
// register() clauses past the profile's float or sampler registers.
// Programs inside the bounds still translate.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "platform/shader/shader_program.h"
#include "support/cannot_run.h"
#include "support/hlsl_bound_fixtures.h"
#include "support/shader_checks.h"

namespace orvix::test {
namespace {

using shader_fixtures::DoublingCalls;
using shader_fixtures::DoublingDefinitions;
using shader_fixtures::DoublingMacros;
using shader_fixtures::PixelMainAround;
using shader_fixtures::Repeated;

// Builds HLSL texts of a chosen size from repeated fragments and gives them to the translator on
// both sides of its limits. The large sizes go through the parameterised HlslBound test, which
// expects an error, and the small ones through a test that expects a translation the external
// tools accept. Register clauses are tried the same way from two tables, whose rows become small
// programs that read the declared name. Refusals are judged by error text and acceptances by the
// result, its constants or the tools. No test changes shared state, so their order is free.
std::string Parentheses(int depth) {
  return PixelMainAround("  r = " + Repeated("(", depth) + "c" + Repeated(")", depth) + ";");
}
// The assignment stands in the innermost block, so every level encloses a statement.
std::string Braces(int depth) {
  return PixelMainAround(Repeated("{", depth) + " r = c; " + Repeated("}", depth));
}
// Nests without any bracket: each if is the whole body of the one before, so counting brackets
// alone would miss the depth.
std::string ChainedIfs(int count) {
  return PixelMainAround("  " + Repeated("if (c.x > 0.5) ", count) + "r = c;");
}
// Looks flat but nests, because each "else if" is a statement inside the else before it. The first
// if is written outside the loop, so count is the number of conditions: 3 gives c.x > 0.0, then
// 1.0, then 2.0.
std::string ElseIfs(int count) {
  std::string body = "  if (c.x > 0.0) r = c;";
  for (int i = 1; i < count; ++i) body += " else if (c.x > " + std::to_string(i) + ".0) r = c;";
  return PixelMainAround(body);
}
// The argument counts additions, not operands: LongSum(1000) adds c a thousand times to a first c.
std::string LongSum(int terms) {
  return PixelMainAround("  r = c" + Repeated(" + c", terms) + ";");
}
// The space keeps the minus signs apart; two together would read as one decrement operator.
std::string Negations(int count) {
  return PixelMainAround("  r = " + Repeated("- ", count) + "c;");
}

struct BoundCase {
  // Serves as the source name, which starts the expected error, and as the test's name. It must be
  // unique and hold only letters, digits and underscores.
  const char* label;
  // A function, so the text, up to 100000 levels deep, is built only when its case runs.
  std::function<std::string()> source;
  const char* error;  // a part of the error text
};

// The limits are written into these texts, so changing one in the translator means changing it
// here and checking that the sizes on both sides still straddle it.
const char kNests[] = "the text nests deeper than 256 levels";
const char kLongExpression[] = "an expression holds more than 2048 operators";
// 1048576 is 1 << 20. The case that appends that many spaces to a program passes it without any
// macro, by the length of the source alone.
const char kExpands[] = "the text expands past 1048576 bytes";

// clang-format off
const BoundCase kBoundCases[] = {
    {"parentheses_5000", [] { return Parentheses(5000); }, kNests},
    {"parentheses_100000", [] { return Parentheses(100000); }, kNests},
    {"braces_5000", [] { return Braces(5000); }, kNests},
    {"chained_ifs_2000", [] { return ChainedIfs(2000); }, kNests},
    {"else_if_chain_2000", [] { return ElseIfs(2000); }, kNests},
    {"sum_of_50000_terms", [] { return LongSum(50000); }, kLongExpression},
    {"negations_20000", [] { return Negations(20000); }, kLongExpression},
    {"doubling_macros_25", [] { return DoublingMacros(25); }, kExpands},
    {"doubling_calls_25", [] { return DoublingCalls(25); }, kExpands},
    {"doubling_macros_in_an_include", [] { return "#include \"grow.h\"\n" + PixelMainAround("  r = G25;"); },
     kExpands},
    {"source_past_the_bound", [] { return PixelMainAround("  r = c;" + Repeated(" ", 1 << 20)); }, kExpands},
};
// clang-format on

const std::map<std::string, std::string> kIncludes = {{"grow.h", DoublingDefinitions(25)}};

// An unknown name returns false and leaves text as it was.
bool Includes(const std::string& name, std::string& text) {
  const auto found = kIncludes.find(name);
  if (found == kIncludes.end()) return false;
  text = found->second;
  return true;
}

// Joins all errors, so the checks find a reason wherever it stands in the list. No errors give an
// empty string.
std::string AllErrors(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& error : errors) all += error + "\n";
  return all;
}

class HlslBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(HlslBound, IsRefusedWithItsReasonBeforeGlslangReadsIt) {
  const BoundCase& c = GetParam();
  const std::string source = c.source();
  const platform::shader::Result result =
      platform::shader::TranslateHlsl(c.label, source, "ps_3_0", "main", {}, Includes);
  EXPECT_FALSE(result.ok);
  // A refused program must not leave partial GLSL behind.
  EXPECT_TRUE(result.program.glsl.empty());
  const std::string all = AllErrors(result.errors);
  EXPECT_NE(all.find(std::string(c.label) + "(0): error: " + c.error), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, HlslBound, ::testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(HlslBoundPreprocessor, RefusesDoublingMacrosWithoutExpandingThem) {
  // The caller's macros double as the source's do.
  std::vector<platform::shader::Macro> callerChain = {{"H0", "c.x"}};
  // H1 becomes "H0 + H0", H2 "H1 + H1" and so on, so H25 stands for 2^25 = 33554432 copies of c.x,
  // far past the limit from a few hundred bytes of definitions.
  for (int i = 1; i <= 25; ++i)
    callerChain.push_back(
        {"H" + std::to_string(i), "H" + std::to_string(i - 1) + " + H" + std::to_string(i - 1)});
  const std::pair<std::string, std::vector<platform::shader::Macro>> cases[] = {
      {DoublingMacros(25), {}},
      {DoublingCalls(25), {}},
      {PixelMainAround("  r = H25;"), callerChain},
  };
  for (const auto& [source, macros] : cases) {
    // New for each case, so an error from an earlier one cannot satisfy the search.
    std::string output;
    std::vector<std::string> errors;
    EXPECT_FALSE(platform::shader::PreprocessHlsl("grow", source, "ps_3_0", macros, Includes,
                                                  output, errors));
    EXPECT_NE(AllErrors(errors).find(kExpands), std::string::npos) << AllErrors(errors);
    // The same input goes through the full translation too, so both entry points have to refuse
    // it.
    const platform::shader::Result result =
        platform::shader::TranslateHlsl("grow", source, "ps_3_0", "main", macros, Includes);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(AllErrors(result.errors).find(kExpands), std::string::npos)
        << AllErrors(result.errors);
  }
}

// A doubling chain whose first macro names the last: each use is measured
// anew, and the measuring stops at its own bound.
TEST(HlslBoundPreprocessor, RefusesDoublingMacrosThatReachBackQuickly) {
  std::string source = DoublingMacros(25);
  // 14 is the length of "#define G0 c.x", so exactly that definition is replaced. The chain then
  // runs in a circle from G25 down to G0 and back. If the fixture's wording changes, find fails
  // and replace throws.
  source.replace(source.find("#define G0 c.x"), 14, "#define G0 c.x + G25");
  const platform::shader::Result result =
      platform::shader::TranslateHlsl("back", source, "ps_3_0", "main", {}, nullptr);
  EXPECT_FALSE(result.ok);
  const std::string all = AllErrors(result.errors);
  // Either limit may stop the measuring first, so both reasons are accepted.
  EXPECT_TRUE(all.find(kExpands) != std::string::npos ||
              all.find("the macros take too long to measure") != std::string::npos)
      << all;
}

// Real programs nest a few levels and expand a little: well inside.
TEST(HlslBoundInside, ProgramsWithinTheBoundsTranslate) {
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  // Sizes lie below the limits with some room: 250 parentheses leave six of the 256 levels for
  // what surrounds them, and 2000 additions leave 48 of the 2048 operators.
  const std::pair<const char*, std::string> cases[] = {
      {"parentheses_200", Parentheses(200)},
      {"braces_200", Braces(200)},
      {"chained_ifs_100", ChainedIfs(100)},
      {"else_if_chain_100", ElseIfs(100)},
      {"sum_of_1000_terms", LongSum(1000)},
      {"doubling_macros_9", DoublingMacros(9)},
      // Both bounds nearly reached at once: the grammar's deepest case.
      {"deepest_within_both_bounds",
       PixelMainAround("  r = " + Repeated("(", 250) + "c" + Repeated(" + c", 2000) +
                       Repeated(")", 250) + ";")},
      {"doubling_calls_8", DoublingCalls(8)},
  };
  for (const auto& [label, source] : cases) {
    const platform::shader::Result result =
        platform::shader::TranslateHlsl(label, source, "ps_3_0", "main", {}, Includes);
    // ASSERT ends the test at the first refused program, so later ones are not tried.
    ASSERT_TRUE(result.ok) << label << ": " << AllErrors(result.errors);
    EXPECT_EQ(shaderToolFaults(result.program), "") << label;
  }
}

// Postfix steps of names in every place the grammar takes them: they read
// as they did before the text put them in parentheses.
TEST(HlslPostfixSteps, TranslateWhereverTheyStand) {
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  // Covers a step at the end of a sum and of a product, one written without spaces after a plus,
  // one in a for header, one as a statement and one on a single component.
  const std::string source = PixelMainAround(
      "  float4 s = c;\n  int k = 0;\n  r = c + s++;\n  r = r * s--;\n  r.x = r.x+k++;\n"
      "  for (int i = 0; i < 4; i++) r += s;\n  k--;\n  r.y += s.x++;\n  r.z += k;");
  const platform::shader::Result result =
      platform::shader::TranslateHlsl("steps", source, "ps_3_0", "main", {}, nullptr);
  ASSERT_TRUE(result.ok) << AllErrors(result.errors);
  EXPECT_EQ(shaderToolFaults(result.program), "");
}

// The bitwise check refuses float operands only.
TEST(HlslBitwiseOperators, OnIntegersTranslate) {
  if (!shaderToolsPresent()) ORVIX_TEST_CANNOT_RUN("spirv-val or glslangValidator is missing");
  // Uses each of &, |, <<, ^, >> and ~ once, on scalars and on a vector. The vector's y is 3, so
  // (3 ^ 1) >> 1 is 2 >> 1 = 1.
  const std::string source = PixelMainAround(
      "  int k = int(c.x * 8.0);\n  int2 v = int2(k, 3);\n  r.x = float((k & 5) | (k << 1));\n"
      "  r.y = float((v ^ 1).y >> 1);\n  r.z = float(~k);");
  const platform::shader::Result result =
      platform::shader::TranslateHlsl("bitwise", source, "ps_3_0", "main", {}, nullptr);
  ASSERT_TRUE(result.ok) << AllErrors(result.errors);
  EXPECT_EQ(shaderToolFaults(result.program), "");
}

struct RegisterCase {
  const char* profile;
  // Has to declare K, the name the generated main reads. The size counts as well as the start:
  // float4x4 at c253 needs c253 to c256 and is refused, while at c252 it ends on c255 and fits.
  const char* declaration;
  bool accepted;
};

// clang-format off
const RegisterCase kRegisterCases[] = {
    {"vs_3_0", "float4 K : register(c2147483647);", false},
    {"vs_3_0", "float4 K : register(c100000);", false},
    {"vs_3_0", "float4 K : register(c256);", false},
    {"vs_3_0", "float4x4 K : register(c253);", false},
    {"vs_3_0", "float4 K[2] : register(c255);", false},
    {"vs_3_0", "float4 K : register(c255);", true},
    {"vs_3_0", "float4x4 K : register(c252);", true},
    {"ps_2_0", "float4 K : register(c32);", false},
    {"ps_2_0", "float4 K : register(c31);", true},
    {"ps_1_1", "float4 K : register(c8);", false},
    {"ps_1_1", "float4 K : register(c7);", true},
    {"ps_3_0", "float4 K : register(c224);", false},
    {"ps_3_0", "float4 K : register(c223);", true},
};
// clang-format on

std::string UsingK(const RegisterCase& c) {
  const bool vertex = c.profile[0] == 'v';
  // Picks an expression of type float4 for each shape: a row of the matrix, the second element of
  // the array or K itself. Reading K keeps it in use, so the clause cannot drop out as unused.
  const std::string read =
      std::string(c.declaration).find("4x4") != std::string::npos
          ? "K[0]"
          : (std::string(c.declaration).find("[2]") != std::string::npos ? "K[1]" : "K");
  return std::string(c.declaration) + "\n" +
         (vertex ? "float4 main(float4 p : POSITION) : POSITION { return p + " + read + "; }\n"
                 : "float4 main() : COLOR0 { return " + read + "; }\n");
}

TEST(HlslRegisterClauses, PastTheProfilesFloatRegistersAreRefused) {
  for (const RegisterCase& c : kRegisterCases) {
    const platform::shader::Result result =
        platform::shader::TranslateHlsl("clause", UsingK(c), c.profile, "main", {}, nullptr);
    const std::string all = AllErrors(result.errors);
    EXPECT_EQ(result.ok, c.accepted) << c.profile << " " << c.declaration << ": " << all;
    if (c.accepted) continue;
    // The text stops before the limit, so one piece serves all profiles.
    EXPECT_NE(all.find("clause(0): error: register of K is past the "), std::string::npos)
        << c.declaration << ": " << all;
  }
}

struct SamplerCase {
  const char* profile;
  // Has to declare S. An array takes one register per element, so S[2] at s15 would need s16 and
  // is refused although its start is valid.
  const char* declaration;
  int accepted;  // the register kept, or -1 for a refused clause
};

// clang-format off
const SamplerCase kSamplerCases[] = {
    {"ps_3_0", "sampler2D S : register(s2147483647);", -1},
    {"ps_3_0", "sampler2D S : register(s100000);", -1},
    {"ps_3_0", "sampler2D S : register(s16);", -1},
    {"ps_3_0", "sampler2D S : register(S16);", -1},
    {"ps_3_0", "sampler2D S[2] : register(s15);", -1},
    {"ps_3_0", "sampler2D S : register(s15);", 15},
    {"ps_2_0", "sampler S : register(s16);", -1},
    {"ps_2_0", "sampler S : register(s15);", 15},
    {"vs_3_0", "sampler2D S : register(s4);", -1},
    {"vs_3_0", "sampler2D S[2] : register(s3);", -1},
    {"vs_3_0", "sampler2D S : register(s3);", 3},
};
// clang-format on

std::string UsingS(const SamplerCase& c) {
  const std::string read =
      std::string(c.declaration).find("[2]") != std::string::npos ? "S[1]" : "S";
  // Vertex programs name the mip level with tex2Dlod, since they have no screen derivatives to
  // choose it from; pixel programs use tex2D.
  return std::string(c.declaration) + "\n" +
         (c.profile[0] == 'v'
              ? "float4 main(float4 p : POSITION) : POSITION { return p + tex2Dlod(" + read +
                    ", float4(0, 0, 0, 0)); }\n"
              : "float4 main(float2 t : TEXCOORD0) : COLOR0 { return tex2D(" + read + ", t); }\n");
}

TEST(HlslRegisterClauses, PastTheProfilesSamplerRegistersAreRefused) {
  for (const SamplerCase& c : kSamplerCases) {
    const platform::shader::Result result =
        platform::shader::TranslateHlsl("clause", UsingS(c), c.profile, "main", {}, nullptr);
    const std::string all = AllErrors(result.errors);
    // Register 0 would be a valid answer, so the test is for not negative and not for nonzero.
    EXPECT_EQ(result.ok, c.accepted >= 0) << c.profile << " " << c.declaration << ": " << all;
    if (c.accepted < 0) {
      EXPECT_NE(all.find("clause(0): error: register of S is past the "), std::string::npos)
          << c.declaration << ": " << all;
      continue;
    }
    // Name, register set and index must match on one constant, as registers of different sets can
    // share an index.
    bool found = false;
    for (const platform::shader::Constant& constant : result.program.constants)
      found = found ||
              (constant.name == "S" && constant.set == platform::shader::RegisterSet::Sampler &&
               constant.registerIndex == c.accepted);
    EXPECT_TRUE(found) << c.profile << " " << c.declaration;
  }
}

TEST(HlslRegisterClauses, AnAcceptedClauseKeepsItsRegister) {
  const platform::shader::Result result = platform::shader::TranslateHlsl(
      "clause", UsingK({"vs_3_0", "float4 K : register(c255);", true}), "vs_3_0", "main", {},
      nullptr);
  ASSERT_TRUE(result.ok) << AllErrors(result.errors);
  bool found = false;
  for (const platform::shader::Constant& constant : result.program.constants)
    found = found || (constant.name == "K" && constant.registerIndex == 255);
  EXPECT_TRUE(found);
  // K takes one register but sits at c255, so the count has to reach 256, the highest index plus
  // one.
  EXPECT_EQ(result.program.floatRegisters, 256);
}

}  // namespace
}  // namespace orvix::test
