// Bytecode the translator stops on, crashes on or makes invalid modules of,
// refused before it with the reason. Each row names what the translator
// did with it before the check.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"
#include "spirv_validation.h"
#include "support/shader_fixtures.h"

namespace orvix::test {
namespace {

// Feeds hand-written Direct3D shader token streams to TranslateBytecode and checks both its
// refusals and its acceptances. A table pairs each refused stream with a piece of the expected
// reason, and one loop runs every row. The other tests take bytecode made by the assembler,
// streams one step away from refused ones, and a SPIR-V module spoiled in a single word. They
// share nothing but the constant table, so they can run in any order. Streams are held as 32-bit
// words but passed as bytes, so each call multiplies the word count by four.
struct BytecodeRefusal {
  // Printed with a failed check, since all rows fail at the same source lines. It takes no part in
  // the comparison.
  const char* what;
  // A version token comes first and 0x0000FFFF ends the stream. From model 2 on, an instruction
  // token holds its parameter count in bits 24 to 27: 0x03000014 is instruction 20 with three.
  // Model 1 tokens leave that count zero. In a register token the low 11 bits are the number and
  // bits 28 to 30, with 11 and 12 above them, the kind: 0xC00F0042 is register 66 of kind 4, and
  // 0xA00F0800 register 0 of kind 10.
  std::vector<uint32_t> tokens;
  // A piece of the first error, not the whole of it, so a row can leave out wording it does not
  // depend on. Instruction numbers are decimal here and hexadecimal in the tokens: 0x4C is
  // "instruction 76".
  const char* error;
};

// clang-format off
const BytecodeRefusal kBytecodeRefusals[] = {
  {"an unknown instruction", {0xFFFF0200, 0x000000FF, 0x0000FFFF}, "unknown instruction 255"},
  {"a version of no model", {0xFFFF02F8, 0x02000001, 0x800F0800, 0xA0E40000, 0x0000FFFF},
   "not a version token"},
  {"ps_1_0 pow, of model 2 (stopped)", {0xFFFF0100, 0x00000020, 0xFF030000, 0x0000FFFF},
   "instruction 32 is not of model 1"},
  {"ps_1_0 mov into an integer constant, which model 1 has not (stopped)",
   {0xFFFF0100, 0x00000001, 0xFF320000, 0x9C9B1030, 0x0000FFFF}, "register kind 7 does not exist"},
  {"vs_1_1 texm3x3spec, a pixel instruction (crashed)",
   {0xFFFE0101, 0x0400004C, 0x00000000, 0xFFFC0000, 0x0000FFFF},
   "instruction 76 does not exist in this"},
  {"ps_1_1 mov with its destination only (stopped)", {0xFFFF0101, 0x00000001, 0x800F0000, 0x0000FFFF},
   "instruction 1 has 1 parameter tokens, not 2"},
  {"vs_2_0 mov whose length says no parameters (stopped)",
   {0xFFFE0200, 0x00000001, 0x800F0000, 0xA0E40000, 0x0000FFFF}, "instruction 1 has 0 parameter"},
  {"vs_2_0 writing position output 66 (wrote past its tables; a later call crashed)",
   {0xFFFE0200, 0x03000014, 0xC00F0042, 0x90E40000, 0xA0E40000, 0x0000FFFF},
   "register 66 of kind 4 does not exist"},
  {"ps_2_0 declaring t0 relatively (stopped)",
   {0xFFFF0200, 0x0200001F, 0x80000000, 0xB0032000, 0x02000001, 0x800F0800, 0xB0E40000, 0x0000FFFF},
   "register kind 3 taken relatively"},
  {"ps_1_3 tex writing t0.w only (invalid module)",
   {0xFFFF0103, 0x00000042, 0xB0080000, 0x00000001, 0x800F0000, 0xB0E40000, 0x0000FFFF},
   "texture instruction 66 writes part of"},
  {"ps_1_1 sampling into t0 twice (stopped)",
   {0xFFFF0101, 0x00000042, 0xB00F0000, 0x00000042, 0xB00F0000, 0x0000FFFF},
   "texture register 0 written twice"},
  {"ps_1_1 texture instruction after arithmetic",
   {0xFFFF0101, 0x00000001, 0x800F0000, 0xA0E40000, 0x00000042, 0xB00F0000, 0x0000FFFF},
   "a texture instruction after arithmetic"},
  {"vs_3_0 declaring s0 with stray bits beside its texture kind (stopped)",
   {0xFFFE0300, 0x0200001F, 0x902D0000, 0xA00F0800, 0x0300005F, 0x800F0000, 0x90E40001,
    0xA0E40800, 0x02000001, 0xE00F0000, 0x80E40000, 0x0000FFFF},
   "a declaration with a usage token of no"},
  {"vs_2_0 mova from a biased source, a model 1 pixel modifier (stopped)",
   {0xFFFE0200, 0x0200001F, 0x80000002, 0x900F0001, 0x0200002E, 0xB0010000, 0x92000001,
    0x03000001, 0x800F0000, 0xA0E4200A, 0xB0000000, 0x0000FFFF},
   "source modifier 2 in this model"},
  {"ps_2_x derivative of an integer constant (invalid module)",
   {0xFFFF0201, 0x0200001F, 0x80000000, 0xB0030000, 0x0200005B, 0x800F0000, 0xF0E40000,
    0x02000001, 0x800F0800, 0x80E40000, 0x0000FFFF},
   "instruction 91 reads a register of kind 7"},
  {"ps_2_0 texkill of an undeclared texture register (stopped)",
   {0xFFFF0200, 0x01000041, 0xB00F0000, 0x02000001, 0x800F0800, 0xA0E40000, 0x0000FFFF},
   "register 0 of kind 3 written undeclared"},
  {"vs_2_0 reading an undeclared input",
   {0xFFFE0200, 0x02000001, 0xC00F0000, 0x90E40000, 0x0000FFFF}, "register 0 of kind 1 read undeclared"},
  {"vs_2_0 writing a constant", {0xFFFE0200, 0x02000001, 0xA00F0000, 0xA0E40001, 0x0000FFFF},
   "instruction 1 writes a register of kind 2"},
  {"ps_2_0 declaring t0 with a usage (stopped on its texkill)",
   {0xFFFF0200, 0x0200001F, 0x80000003, 0xB00F0000, 0x01000041, 0xB00F0000, 0x02000001,
    0x800F0800, 0xA0E40000, 0x0000FFFF},
   "a declaration with a usage token of no"},
  {"ps_3_0 loop counted by a register token with a reserved bit (stopped)",
   {0xFFFF0300, 0x0200001B, 0xF0E40800, 0xF0E48000, 0x0000001D, 0x02000001, 0x800F0800,
    0xA0E40000, 0x0000FFFF},
   "a register token with its reserved bits set"},
  {"ps_3_0 rep over the absolute value of an integer constant (invalid module)",
   {0xFFFF0300, 0x0200001F, 0x80000005, 0x900F0000, 0x01000026, 0xFBE40000, 0x03000002,
    0x800F0000, 0x80E40000, 0x90E40000, 0x00000027, 0x02000001, 0x800F0800, 0x80E40000,
    0x0000FFFF},
   "source modifier 11 on a register of kind 7"},
  {"ps_3_0 loop token with its reserved and predication bits (stopped)",
   {0xFFFF0300, 0x0200001F, 0x80000005, 0x900F0000, 0x3200001B, 0xF0E40800, 0xF0E40000,
    0x0000001D, 0x02000001, 0x800F0800, 0x90E40000, 0x0000FFFF},
   "an instruction token with its reserved bit set"},
  {"ps_1_3 reading t0 after texreg2ar read it (invalid module)",
   {0xFFFF0103, 0x00000042, 0xB00F0000, 0x00000047, 0xB00F0001, 0xB0E40000, 0x00000001,
    0x800F0000, 0xB0E40000, 0x0000FFFF},
   "the translation is not a valid module"},
  {"ps_3_0 ifc comparing a whole vector (stopped)",
   {0xFFFF0300, 0x02010029, 0xA0000000, 0xA0E40001, 0x02000001, 0x800F0800, 0xA0E40000,
    0x0000002B, 0x0000FFFF},
   "instruction 41 reads more than one component"},
  {"ps_2_x texldd through a swizzled sampler (stopped)",
   {0xFFFF0201, 0x0200001F, 0x80000000, 0xB0030000, 0x0200001F, 0x90000000, 0xA00F0800,
    0x0200005B, 0x800F0000, 0xB0E40000, 0x0200005C, 0x800F0001, 0xB0E40000, 0x0500005D,
    0x800F0002, 0xB0E40000, 0xA0EC0800, 0x80E40000, 0x80E40001, 0x02000001, 0x800F0800,
    0x80E40002, 0x0000FFFF},
   "a sampler read with a swizzle"},
  {"ps_2_0 declaring t0 with a shift (stopped on its texkill)",
   {0xFFFF0200, 0x0200001F, 0x80000000, 0xB60F0000, 0x01000041, 0xB00F0000, 0x02000001,
    0x800F0800, 0xA0E40000, 0x0000FFFF},
   "a declared register with modifiers"},
  {"ps_1_3 texreg2ar into a shifted destination (crashed)",
   {0xFFFF0103, 0x00000042, 0xB00F0000, 0x00000047, 0xB40F0001, 0xB0E40000, 0x00000048,
    0xB00F0002, 0xB0E40000, 0x00000001, 0x800F0000, 0xB0E40002, 0x0000FFFF},
   "a texture instruction's destination with modifiers"},
  {"ps_2_x dsx writing no component",
   {0xFFFF0201, 0x0200001F, 0x80000000, 0xB0030000, 0x0200005B, 0x80100000, 0xB0E40000,
    0x02000001, 0x800F0800, 0xA0E40000, 0x0000FFFF},
   "a destination with no component written"},
  {"ps_3_0 rep counted by a float constant (stopped)",
   {0xFFFF0300, 0x01000026, 0xA0E40000, 0x00000027, 0x02000001, 0x800F0800, 0xA0E40000,
    0x0000FFFF},
   "instruction 38 reads a register of kind 2"},
  {"ps_2_x lit, an instruction of vertex programs",
   {0xFFFF0201, 0x0200001F, 0x80000000, 0xB0030000, 0x02000010, 0x800F0000, 0xB0030000,
    0x0000FFFF},
   "instruction 16 does not exist in this stage"},
  {"vs_2_0 mova saturated (stopped on the relative read after it)",
   {0xFFFE0200, 0x0200001F, 0x80000002, 0x900F0001, 0x0200002E, 0xB05A0000, 0x90000001,
    0x03000001, 0x800F0000, 0xA0E4200A, 0xB0000000, 0x0000FFFF},
   "a result modifier in a vertex program"},
  {"vs_3_0 with a phase", {0xFFFE0300, 0x0000FFFD, 0x0000FFFF},
   "a phase outside a model 1.4 pixel program"},
  {"vs_3_0 declaring v0 with no component",
   {0xFFFE0300, 0x0200001F, 0x80000000, 0x9000000F, 0x0000FFFF}, "a declaration of no component"},
  {"ps_3_0 ifc on a temporary never written (stopped)",
   {0xFFFF0300, 0x02010029, 0x80000000, 0xA0000000, 0x02000001, 0x800F0800, 0xA0E40001,
    0x0000002B, 0x0000FFFF},
   "temporary register 0 read before written"},
  {"ps_3_0 declaring a texture register, which model 3 has not",
   {0xFFFF0300, 0x0200001F, 0x80000000, 0xB0030000, 0x02000001, 0x800F0800, 0xA0E40000,
    0x0000FFFF},
   "register kind 3 does not exist"},
  {"ps_2_x declaring after a nop (stopped)",
   {0xFFFF0201, 0x00000000, 0x0200001F, 0x80000000, 0xB0030000, 0x0200001F, 0x90000000,
    0xA00F0800, 0x0200005B, 0x800F0000, 0xB0E40000, 0x0200005C, 0x80120001, 0xB0E40000,
    0x0500005D, 0x800B0002, 0xB0E40000, 0xA0E40800, 0x80E40000, 0x80E40001, 0x02000001,
    0x800F0800, 0x80EC0002, 0x0000FFFF},
   "a declaration after the first instruction"},
  {"vs_3_0 sampling a cube in texldl (stopped)",
   {0xFFFE0300, 0x0200001F, 0x80000005, 0x900F0001, 0x0200001F, 0x80000000, 0xE00F0000,
    0x0200001F, 0x98000000, 0xA00F0800, 0x0300005F, 0x800F0000, 0x90E40001, 0xA0E40800,
    0x02000001, 0xE00F0000, 0x80E40000, 0x0000FFFF},
   "a vertex program's sampler that is not 2D"},
  {"ps_1_4 cnd reading a texture register (stopped)",
   {0xFFFF0104, 0x00000051, 0xA00F0000, 0x00000000, 0x00000000, 0x3F880000, 0x3F800000,
    0x00000001, 0x80080000, 0x90FF0000, 0x00000050, 0x800F0000, 0x80FF0000, 0xB0E40000,
    0xA0E40001, 0x0000FFFF},
   "ps_1_4 programs are not translated"},
  {"vs_2_0 reading c[a0.x] before any mova",
   {0xFFFE0200, 0x0200001F, 0x80000000, 0x900F0000, 0x04000005, 0x80070000, 0x90EC0000,
    0xA0E4200A, 0xB0000000, 0x03000014, 0xC00F0000, 0x90E40000, 0xA0E40000, 0x0000FFFF},
   "a relative operand before the address register is written"},
  {"vs_2_0 whose only instruction is ret (stopped)",
   {0xFFFE0200, 0x0200001F, 0x80000000, 0x900F0000, 0x0000001C, 0x0000FFFF},
   "subroutines are not translated"},
  {"ps_1_3 texreg2ar into a temporary (crashed)",
   {0xFFFF0103, 0x00000042, 0xB00F0003, 0x00000047, 0x800F0001, 0xB0E40002, 0x00000048,
    0xB00F0002, 0xB0E40000, 0x0000004A, 0x800F0000, 0xB0E40002, 0x0000FFFF},
   "texture instruction 71 writes no texture register"},
  {"ps_1_3 texreg2ar from a texture register nothing sampled",
   {0xFFFF0103, 0x00000042, 0xB00F0000, 0x00000047, 0xB00F0001, 0xB0E40002, 0x0000FFFF},
   "texture instruction 71 reads a texture register no earlier one wrote"},
  {"ps_1_1 sampling t0 after texkill tested it (stopped)",
   {0xFFFF0101, 0x00000041, 0xB00F0000, 0x00000042, 0xB00F0000, 0x00000001, 0x800F0000,
    0xB0E40000, 0x0000FFFF},
   "texture register 0 written after a texture kill"},
};
// clang-format on

TEST(BytecodeTranslation, RefusesWhatTheTranslatorCannotTake) {
  // One test covers the table, so the row's description is streamed into every check below.
  for (const BytecodeRefusal& refusal : kBytecodeRefusals) {
    const platform::shader::Result result =
        platform::shader::TranslateBytecode(reinterpret_cast<const uint8_t*>(refusal.tokens.data()),
                                            refusal.tokens.size() * sizeof(uint32_t));
    // An EXPECT, so a stream that was wrongly accepted does not by itself stop the remaining rows.
    EXPECT_FALSE(result.ok) << refusal.what;
    // Guards errors[0] below. ASSERT leaves the whole test, so a row without any error also keeps
    // the later rows from running.
    ASSERT_FALSE(result.errors.empty()) << refusal.what;
    // Only the first error is searched. A new check that reports earlier than the expected one
    // fails the row even if the expected reason follows it.
    EXPECT_NE(result.errors[0].find(refusal.error), std::string::npos)
        << refusal.what << ": " << result.errors[0];
  }
}

// Bytecode from outside translates as its assembly does, with or without
// its comments: the constant table the translator would read is replaced
// by the one the assembler writes, here for a program that reads its
// constants relatively; a table of nonsense changes nothing.
TEST(BytecodeTranslation, OutsideCommentsAreDroppedAndRelativeConstantsKeepTheirTable) {
  // Assembling each source gives both the bytecode to feed back and the answer to compare with, so
  // no expected GLSL is stored here.
  for (const char* source : {shader_fixtures::kVsMovaRelative, shader_fixtures::kVsLighting}) {
    const platform::shader::Result assembled =
        platform::shader::TranslateAssembly("outside", source, {}, nullptr);
    // The steps below read words[0] and the assembled program, so a failed assembly has to end the
    // test. The conditional keeps the message from indexing an empty error list.
    ASSERT_TRUE(assembled.ok) << (assembled.errors.empty() ? "" : assembled.errors[0]);
    // The program holds bytes and the comment is spliced in by whole tokens, so the size is
    // divided by four.
    std::vector<uint32_t> words(assembled.program.bytecode.size() / 4);
    // Copying works whatever the alignment of the byte buffer, and the length comes from the word
    // count, so it cannot run past the source.
    std::memcpy(words.data(), assembled.program.bytecode.data(), words.size() * 4);
    // A comment after the version token whose words read as a constant
    // table with offsets far outside it.
    std::vector<uint32_t> hostile = {words[0],   0x0005FFFE, 0x42415443, 0x0000001C,
                                     0x7FFFFFF0, 0xFFFE0200, 0x00000009};
    // The comment token 0x0005FFFE gives its length, five words, in its upper half, and exactly
    // five follow it. A different number would make the reader resume inside the comment or inside
    // the program. Copying starts at the second word because the version token already stands at
    // the front of hostile.
    hostile.insert(hostile.end(), words.begin() + 1, words.end());
    // Both streams meet the same checks: the plain one shows that the round trip loses nothing,
    // the other that the inserted comment has no effect.
    for (const std::vector<uint32_t>* bytecode : {&words, &hostile}) {
      const platform::shader::Result outside = platform::shader::TranslateBytecode(
          reinterpret_cast<const uint8_t*>(bytecode->data()), bytecode->size() * 4);
      ASSERT_TRUE(outside.ok) << (outside.errors.empty() ? "" : outside.errors[0]);
      // The whole text is compared, so even a changed name or array size in the GLSL fails.
      EXPECT_EQ(outside.program.glsl, assembled.program.glsl);
      // The loop below indexes both lists by the size of one, so the sizes must agree before it
      // starts.
      ASSERT_EQ(outside.program.constants.size(), assembled.program.constants.size());
      for (size_t i = 0; i < outside.program.constants.size(); ++i) {
        EXPECT_EQ(outside.program.constants[i].name, assembled.program.constants[i].name);
        // The count matters beside the name because a relative read can reach registers after the
        // one it names.
        EXPECT_EQ(outside.program.constants[i].registerCount,
                  assembled.program.constants[i].registerCount);
      }
    }
  }
}

// The checks' rules stop short of programs a model allows: a texture kill
// after sampling the same register, a boolean condition with any swizzle.
TEST(BytecodeTranslation, AcceptsWhatTheModelsAllowNearTheRefusals) {
  // The same words as the last refused row with the two texture instructions exchanged: 0x42
  // samples t0 first, then 0x41 tests it. Only the order decides between refusal and acceptance.
  const std::vector<uint32_t> killAfterSampling = {0xFFFF0101, 0x00000042, 0xB00F0000,
                                                   0x00000041, 0xB00F0000, 0x00000001,
                                                   0x800F0000, 0xB0E40000, 0x0000FFFF};
  // Instruction 0x28 takes the boolean register 0xE0E40800, whose swizzle bits E4 name all four
  // components. The refused row for instruction 41 fails on such a swizzle because it compares
  // float values, while a boolean has a single value whatever the swizzle says.
  const std::vector<uint32_t> booleanCondition = {0xFFFF0300, 0x01000028, 0xE0E40800, 0x02000001,
                                                  0x800F0800, 0xA0E40000, 0x0000002B, 0x02000001,
                                                  0x800F0800, 0xA0E40001, 0x0000FFFF};
  for (const std::vector<uint32_t>* tokens : {&killAfterSampling, &booleanCondition}) {
    const platform::shader::Result result = platform::shader::TranslateBytecode(
        reinterpret_cast<const uint8_t*>(tokens->data()), tokens->size() * sizeof(uint32_t));
    // An EXPECT, so the second program is still tried when the first is refused.
    EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  }
}

// A module the validator refuses is reported with its ids named, as the
// validator names them ("5[%float]", not "5[%5]"), though valid modules are
// checked without naming: here a translated program whose entry function
// is given a float for its function type.
TEST(BytecodeTranslation, AnInvalidModuleIsReportedWithItsIdsNamed) {
  const platform::shader::Result translated =
      platform::shader::TranslateAssembly("named", shader_fixtures::kPsLerp, {}, nullptr);
  ASSERT_TRUE(translated.ok);
  // A copy, because the result is const and one word is overwritten below.
  std::vector<uint32_t> words = translated.program.spirv;
  // The untouched module has to pass first. Otherwise the fault found later could come from the
  // translation and not from the changed word.
  EXPECT_EQ(platform::shader::SpirvFault(words), "");
  // Opcode numbers as the SPIR-V standard defines them.
  constexpr uint32_t kOpTypeFloat = 22, kOpFunction = 54;
  // Zero can mean "not found" for both: no SPIR-V id is zero, and word 0 belongs to the module
  // header, so no instruction starts there.
  uint32_t floatType = 0;
  size_t function = 0;
  // Instructions start after the five header words. The first word of each holds its length in the
  // upper half and its opcode in the lower: 0x00050036 is five words long with opcode 54, so the
  // next starts at at + 5. A length of zero would never advance, so it ends the walk.
  for (size_t at = 5; at < words.size() && (words[at] >> 16) != 0; at += words[at] >> 16) {
    // The word after the opcode is the id the type defines. The first float type is kept and later
    // ones are passed over.
    if ((words[at] & 0xFFFF) == kOpTypeFloat && floatType == 0) floatType = words[at + 1];
    // Keeps the position, not an id, because an operand of this instruction is replaced below.
    if ((words[at] & 0xFFFF) == kOpFunction && function == 0) function = at;
  }
  ASSERT_NE(floatType, 0u);
  // With function still zero, the write below would land on word 4 of the header and leave the
  // functions untouched.
  ASSERT_NE(function, 0u);
  // The operands of OpFunction are result type, result id, control mask and function type, so the
  // fourth word after the opcode is the type. The float's id exists, which makes the fault one of
  // kind and not of a missing definition.
  words[function + 4] = floatType;
  const std::string fault = platform::shader::SpirvFault(words);
  ASSERT_FALSE(fault.empty());
  // Finds the first id printed with a name in brackets; without one there is nothing to judge.
  const size_t named = fault.find("[%");
  ASSERT_NE(named, std::string::npos) << fault;
  // Two places on is the first character of the name: 'f' in "5[%float]", but '5' in "5[%5]",
  // where the id merely repeats itself. Reading there stays in range even if the text ends after
  // "[%", since a string's end reads as a null character. The cast is needed because isdigit is
  // undefined for negative values.
  EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(fault[named + 2]))) << fault;
}

}  // namespace
}  // namespace orvix::test
