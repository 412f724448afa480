// What the translation refuses, and the inputs it fails on, each with an
// error text that names the cause; nothing is translated then.
#include <gtest/gtest.h>

#include <map>

#include "platform/shader/shader_program.h"

namespace orvix::test {
namespace {

// One program and the error it must fail with. The label does more than name the test: it becomes
// part of the program name that the error texts repeat, and two labels, asm_nul and hlsl_entry,
// select special handling in the test body.
struct RefusalCase {
  const char* label;
  // Converted to a string up to its first NUL, except in the asm_nul row, where the test takes
  // exactly 22 characters: 7 for the version line, 13 for the mov line, the NUL and the last line
  // break. A change to that row's text needs a new count in the test.
  const char* source;
  // The pointer also selects the translator, so an HLSL row needs a profile even when its error
  // has nothing to do with one.
  const char* profile;  // nullptr: assembly
  // Rows that begin with the program name and a line number also pin where the error is reported;
  // the others leave the position open and check the wording alone.
  const char* error;    // a part of the first error line
};

// clang-format off
const RefusalCase kRefusalCases[] = {
    {"setp", "vs_2_x\ndcl_position v0\nsetp_gt p0, v0.x, c0.x\nmov oPos, v0\n", nullptr,
     "refused_setp(3): error: setp: predication is not translated"},
    {"predicate", "vs_2_x\ndcl_position v0\n(p0) mov oPos, v0\n", nullptr,
     "refused_predicate(3): error: (p0): predication"},
    {"bem", "ps_1_4\ntexld r0, t0\nbem r1.rg, c0, r0\nmov r0, r1\n", nullptr, "bem:"},
    {"texreg2ar", "ps_1_1\ntex t0\ntexreg2ar t1, t0\nmov r0, t1\n", nullptr, "texreg2ar:"},
    {"texreg2gb", "ps_1_1\ntex t0\ntexreg2gb t1, t0\nmov r0, t1\n", nullptr, "texreg2gb:"},
    {"texreg2rgb", "ps_1_2\ntex t0\ntexreg2rgb t1, t0\nmov r0, t1\n", nullptr, "texreg2rgb:"},
    {"texdp3", "ps_1_2\ntex t0\ntexdp3 t1, t0\nmov r0, t1\n", nullptr, "texdp3:"},
    {"texdp3tex", "ps_1_2\ntex t0\ntexdp3tex t1, t0\nmov r0, t1\n", nullptr, "texdp3tex:"},
    {"texm3x2depth", "ps_1_3\ntex t0\ntexm3x2pad t1, t0\ntexm3x2depth t2, t0\nmov r0, t2\n", nullptr,
     "texm3x2depth:"},
    {"texdepth", "ps_1_4\ntexcrd r5, t0\ntexdepth r5\nmov r0, r5\n", nullptr, "texdepth:"},
    {"ps14_texld", "ps_1_4\ntexld r0, t0\nmov r0, r0\n", nullptr,
     "refused_ps14_texld(2): error: texld: ps_1_4 programs are not translated"},
    {"ps14_texcrd", "ps_1_4\ntexcrd r0.rgb, t0\nmov r0, r0\n", nullptr, "texcrd: ps_1_4"},
    {"input_relative", "vs_3_0\ndcl_position v0\ndcl_position o0\nmov o0, v[aL]\n", nullptr,
     "relative addressing of input registers"},
    {"missing_include", "#include \"absent.h\"\nvs_2_0\n", nullptr, "include \"absent.h\" not found"},
    {"recursive_include", "#include \"self.h\"\nvs_2_0\n", nullptr, "nested deeper than 32 levels"},
    {"asm_syntax", "vs_2_0\nfrobnicate r0, v0\n", nullptr, "refused_asm_syntax(2): error:"},
    {"hlsl_profile", "float4 main() : COLOR0 { return 1; }", "ps_4_0", "profile \"ps_4_0\" is not translated"},
    {"hlsl_missing_include", "#include \"absent.h\"\nfloat4 main() : COLOR0 { return 1; }", "ps_2_0",
     "include \"absent.h\" not found"},
    {"hlsl_recursive_include", "#include \"self.h\"\nfloat4 main() : COLOR0 { return 1; }", "ps_2_0",
     "nested deeper than 32 levels"},
    {"hlsl_syntax", "float4 main() : COLOR0 {\n return undeclared;\n}", "ps_2_0",
     "refused_hlsl_syntax(2): error:"},
    {"hlsl_entry", "float4 main() : COLOR0 { return 1; }", "ps_2_0", "error:"},
    // Inputs that stopped or hung the translators before they were refused.
    {"asm_unclosed_quote", "vs_2_0\ndcl_po\"si_p[s4x", nullptr,
     "refused_asm_unclosed_quote(2): error: a quote outside an #include line"},
    {"asm_unclosed_apostrophe", "ps_2_0\nmov o'C0, r5\n", nullptr,
     "refused_asm_unclosed_apostrophe(2): error: a quote outside an #include line"},
    {"asm_address_read", "vs_2_0\ndcl_position v0\nmov oPos, v0\nmov oD0, a0\n", nullptr,
     "the address register read as a value"},
    {"asm_nul", "vs_2_0\nmov oPos, c0\n\0\n", nullptr, "the source contains a NUL byte"},
    {"asm_inputs_only", "ps_2_0\ndcl t0.xy\n", nullptr, "the program has no instructions"},
    // The assembler's preprocessor stopped the process on a macro whose
    // parameters end in a comma, whatever stands between the two.
    {"asm_macro_parameters_end_in_comma", "vs_2_0\n#define CAT(a,) a\nmov oPos, c0\n", nullptr,
     "refused_asm_macro_parameters_end_in_comma(2): error: the parameters of macro CAT end in a "
     "comma"},
    {"asm_macro_parameters_comma_then_blanks", "vs_2_0\n  #  define CAT(a, b,\t\v\f ) a\n",
     nullptr, "(2): error: the parameters of macro CAT end in a comma"},
    {"asm_macro_parameters_comma_then_comment", "vs_2_0\n#define CAT(a, /* c */) a\n", nullptr,
     "(2): error: the parameters of macro CAT end in a comma"},
    {"asm_macro_parameters_split_by_splices", "vs_2_0\n#define\\\n CAT(a,\\\n) a\n", nullptr,
     "(2): error: the parameters of macro CAT end in a comma"},
    {"asm_macro_parameters_in_an_include", "#include \"comma.h\"\nvs_2_0\nmov oPos, c0\n", nullptr,
     "comma.h(1): error: the parameters of macro CAT end in a comma"},
    // The preprocessor expands this macro without end; the translation's
    // memory budget stops it.
    {"macro_without_end", "ps_2_0\n#define X /X\nX\nmov oC0, c0\n", nullptr, "Out of memory"},
    // glslang's HLSL grammar read through a null pointer on these.
    {"hlsl_ends_in_qualifier", "in", "vs_1_1", "the text ends inside a declaration"},
    {"hlsl_ends_in_declaration", "float4 main() : COLOR0 { return 1; }\nstatic const // c\n",
     "ps_2_0", "the text ends inside a declaration"},
    {"hlsl_unpaired_closing_brace", "float4 U;\nfloat4 W;\nfloat3 main() : COLORurn W; }\n",
     "ps_2_0", "a closing brace has no opening one"},
    {"hlsl_global_declared_twice", "float4 W;\nfloat3 W;\nfloat4 main() : COLOR0 { return W; }\n",
     "ps_2_0", "a global is declared twice"},
    {"hlsl_global_after_a_prototype",
     "float4 U;\nfloat4 W;\nfloat2 main() : COLOR0 loat4 W;\nfloat2 m{ return!W; }\n", "ps_2_0",
     "a global is declared twice"},
    {"hlsl_global_after_a_register",
     "float3 U;\nfloat4 W;\nfloat1 maifloat4 W;\nfloat1 main() : COLOR0 { return W; }\n", "ps_2_0",
     "a global is declared twice"},
    {"hlsl_brace_in_brackets", "float i[{}i{}", "ps_2_0", "a brace inside brackets"},
    {"hlsl_unnamed_entry_parameter", "float4 main(float4) : COLOR0 { return 1; }\n", "ps_3_0",
     "refused_hlsl_unnamed_entry_parameter(0): error: a parameter of the entry point has no name"},
    {"hlsl_unnamed_second_entry_parameter",
     "float4 main(float4 a : COLOR0, in float2 : TEXCOORD0) : COLOR0 { return a; }\n", "ps_2_0",
     "a parameter of the entry point has no name"},
    {"hlsl_unnamed_struct_entry_parameter",
     "struct S { float4 a : COLOR0; };\nfloat4 main(S) : COLOR0 { return 1; }\n", "ps_3_0",
     "a parameter of the entry point has no name"},
    {"hlsl_undeclared_step_after_an_operator",
     "float4 main(float4 c : COLOR0) : COLOR0 {\n  float4 r = 0;\n  r = c ? c : cc++;\n  return r;\n}\n",
     "ps_3_0", "refused_hlsl_undeclared_step_after_an_operator(3): error: 'cc' : unknown variable"},
    // A postfix step whose operand takes none, before an operator or inside
    // a call, fails the expression instead of leaving nothing behind.
    {"hlsl_step_on_a_step",
     "float4 main(float4 c : COLOR0) : COLOR0 {\n  float4 r = 0;\n  r = c++ ++ + c;\n  return r;\n}\n",
     "ps_3_0", "refused_hlsl_step_on_a_step(3): error: '++' : operand cannot be incremented or decremented"},
    {"hlsl_step_on_a_constant_in_a_call",
     "static const float4 k = 1;\nfloat4x4 m;\nfloat4 main() : COLOR0 {\n  return mul(k--, m);\n}\n",
     "ps_3_0", "operand cannot be incremented or decremented"},
    {"hlsl_step_on_a_call",
     "float4 f(float4 v) { return v; }\nfloat4 main(float4 c : COLOR0) : COLOR0 {\n"
     "  return f(c)++ * c;\n}\n", "ps_3_0", "operand cannot be incremented or decremented"},
    {"hlsl_bitwise_float",
     "float main(float c : COLOR0) : COLOR0 {\n  if (c & 5) return 0;\n  return c << 1;\n}\n", "ps_3_0",
     "refused_hlsl_bitwise_float(0): error: a bitwise operator or shift is applied to a value that is "
     "not an integer"},
    {"hlsl_sampler_shape",
     "sampler3D Volume : register(s0);\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 {\n"
     "  return tex2D(Volume, uv);\n}\n", "ps_2_0",
     "refused_hlsl_sampler_shape(0): error: a texture is read with a coordinate of 2 components "
     "where its sampler's shape needs 3"},
    {"hlsl_top_level_direction", "out float{}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_2_0",
     "refused_hlsl_top_level_direction(0): error: \"out\" stands outside a parameter list"},
    {"hlsl_gradient_shape",
     "sampler1D Line : register(s0);\nfloat4 main(float2 uv : TEXCOORD0) : COLOR0 {\n"
     "  return tex2Dgrad(Line, uv, ddx(uv), ddy(uv));\n}\n", "ps_3_0",
     "error: the translation is not a valid module: "},
    {"hlsl_global_again_with_braces",
     "sampler S;\nfloat S{}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_global_again_after_a_broken_function_head",
     "sampler Sky;\nfloat m() E Sky{}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_global_again_after_a_word_for_a_type",
     "sampler Sky g;\nfloat Sky{}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_global_again_after_a_semantic",
     "sampler p : B Sky : i;\nfloat Sky : {}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_global_again_where_a_type_stands_before_braces",
     "sampler Sky;\nfloat Sky n{}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_pair_closed_by_another_kind",
     "sampler Sky;\nfloat Sky{);}\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "brackets of different kinds close each other"},
    {"hlsl_global_again_with_an_initializer",
     "sampler S;\nfloat S = {1};\nfloat4 main() : COLOR0 { return 1; }\n", "ps_3_0",
     "a global is declared twice"},
    {"hlsl_global_again_after_a_function",
     "float4 f() { return 1; }\nfloat g;\nfloat4 main() : COLOR0 { return f(); }\nfloat g;\n",
     "ps_3_0", "a global is declared twice"},
    {"hlsl_unclosed_brace", "float4 main() : COLOR0 { return 1; }\nstruct S { float a; };\n{;\n",
     "ps_2_0", "a brace is not closed"},
};
// clang-format on

const std::map<std::string, std::string> kRefusalIncludes = {{"self.h", "#include \"self.h\"\n"},
                                                             {"comma.h", "#define CAT(a,) a\n"}};

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

// Runs one row through the translator that its profile selects, then checks three things: the
// result is marked as failed, it carries no GLSL, and its errors contain the expected text.
TEST_P(Refusal, FailsWithAnErrorNamingTheCause) {
  const RefusalCase& c = GetParam();
  auto includes = [](const std::string& name, std::string& text) {
    auto found = kRefusalIncludes.find(name);
    if (found == kRefusalIncludes.end()) return false;
    // The text is written just when the name is found; an unknown name leaves the caller's string
    // alone.
    text = found->second;
    return true;
  };
  // The prefix is part of the expected errors. For the label setp the program is called
  // "refused_setp", and its setp_gt instruction stands on the third line, which gives
  // "refused_setp(3): error:". Renaming a label therefore means changing the error text of its row
  // too.
  const std::string name = std::string("refused_") + c.label;
  // The hlsl_entry row holds a correct program with a main function, so asking for an entry point
  // that the source does not define is what makes it fail. The rest of the HLSL rows ask for main,
  // and assembly has no entry point to pass.
  const std::string entry = std::string(c.label) == "hlsl_entry" ? "absent_entry" : "main";
  // The source runs to its last quote, NUL bytes included.
  const std::string source =
      std::string(c.label) == "asm_nul" ? std::string(c.source, 22) : c.source;
  // Both translators get an empty macro list and the same include lookup, so a macro in a row
  // comes from its own text or from an included file. The profile is tested for null before it is
  // passed on, since the assembly call takes none.
  const platform::shader::Result result =
      c.profile == nullptr
          ? platform::shader::TranslateAssembly(name, source, {}, includes)
          : platform::shader::TranslateHlsl(name, source, c.profile, entry, {}, includes);
  EXPECT_FALSE(result.ok);
  // A failed translation must not hand out partial GLSL that a caller could take for a result.
  EXPECT_TRUE(result.program.glsl.empty());
  // Stops here when there are no errors, as a failure without a message would otherwise show up
  // just as a missing text in an empty string.
  ASSERT_FALSE(result.errors.empty());
  // The errors are joined and the expected part may stand anywhere in them, so a row holds even if
  // other messages come before or after its own. The joined text is also printed when the part is
  // not found.
  std::string all;
  for (const std::string& error : result.errors) all += error + "\n";
  EXPECT_NE(all.find(c.error), std::string::npos) << all;
}

// The label becomes the last part of the test's name. GoogleTest accepts letters, digits and
// underscores there and wants the names in a suite to differ, so a new row needs a label of that
// form that is not yet taken.
INSTANTIATE_TEST_SUITE_P(Cases, Refusal, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Direct3D 9 bytecode is a row of 32-bit words. The first input has 3 bytes and cannot be divided
// into such words; the second has 8 bytes, a whole number of words, and so has to be refused for
// its contents instead of its size.
TEST(BytecodeTranslation, RefusesWordsThatAreNoProgram) {
  const uint8_t odd[] = {1, 2, 3};
  const uint8_t junk[] = {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
  // Building the pairs turns the arrays into pointers, which gives both the same type, as a braced
  // list in a range-for needs. The sizes are taken with sizeof on the arrays themselves, so they
  // are still 3 and 8.
  for (auto [bytes, size] : {std::pair{odd, sizeof odd}, std::pair{junk, sizeof junk}}) {
    const platform::shader::Result result = platform::shader::TranslateBytecode(bytes, size);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_EQ(result.errors[0].rfind("bytecode(0): error: ", 0), 0u) << result.errors[0];
  }
}

// Parameter lists that do not end in a comma, or commas that end no list,
// pass the check and translate.
TEST(AssemblyMacroParameters, ListsThatDoNotEndInACommaTranslate) {
  // The first list is an ordinary one. The second adds "(a,)" in a comment in the macro's body,
  // after the real list has closed. In the third and fourth the whole definition is inside a
  // comment. In the last, the closing parenthesis falls in a line comment, so the comma is not
  // followed by the end of a list.
  const char* const sources[] = {
      "vs_2_0\n#define MOVE(to, from) mov to, from\ndcl_position v0\nMOVE(oPos, v0)\n",
      "vs_2_0\n#define MOVE(to, from) /* (a,) */ mov to, from\ndcl_position v0\nMOVE(oPos, v0)\n",
      "vs_2_0\n// #define CAT(a,) a\ndcl_position v0\nmov oPos, v0\n",
      "vs_2_0\n/* #define CAT(a,) a */\ndcl_position v0\nmov oPos, v0\n",
      "vs_2_0\n#define CAT(a, // )\ndcl_position v0\nmov oPos, v0\n",
  };
  // The loop looks for the comma message alone; an error of another kind does not fail it, but is
  // printed with the source if the comma message turns up.
  for (const char* source : sources) {
    const platform::shader::Result result =
        platform::shader::TranslateAssembly("parameters", source, {}, nullptr);
    std::string all;
    for (const std::string& error : result.errors) all += error + "\n";
    EXPECT_EQ(all.find("end in a comma"), std::string::npos) << source << ": " << all;
  }
  // The ordinary list is translated once more and has to succeed as a whole: MOVE(oPos, v0)
  // expands to "mov oPos, v0", which completes a valid program.
  const platform::shader::Result plain =
      platform::shader::TranslateAssembly("parameters", sources[0], {}, nullptr);
  EXPECT_TRUE(plain.ok);
}

// Gives the same bad name to both translators and expects the same wording from them. The blanks
// are what make the name invalid; the definition is a plain 1 and the programs are small.
TEST(MacroNames, MustBeIdentifiers) {
  // The null pointer stands for assembly, as in the table above. It needs the cast because the
  // elements of a braced list in a range-for must share one type, and a bare nullptr would not
  // match the string literal.
  for (const char* profile : {"ps_2_0", static_cast<const char*>(nullptr)}) {
    const std::vector<platform::shader::Macro> macros = {{"NOT AN IDENTIFIER", "1"}};
    const platform::shader::Result result =
        profile == nullptr
            ? platform::shader::TranslateAssembly("macros", "ps_2_0\nmov oC0, c0\n", macros,
                                                  nullptr)
            : platform::shader::TranslateHlsl("macros", "float4 main() : COLOR0 { return 1; }",
                                              profile, "main", macros, nullptr);
    EXPECT_FALSE(result.ok);
    ASSERT_FALSE(result.errors.empty());
    // Looks at the first error, so the message about the name has to come before others that might
    // follow from it.
    EXPECT_NE(result.errors[0].find("macro name \"NOT AN IDENTIFIER\" is not valid"),
              std::string::npos)
        << result.errors[0];
  }
}

}  // namespace
}  // namespace orvix::test
