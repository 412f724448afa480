// A GPU program's constants as its script declares them: the four forms,
// the look-up by name, the register files that refuse what lies outside
// them, and the blocks of touching float registers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "orvix/glrender/gpu_program.h"
#include "support/capture_appender.h"

namespace orvix::glrender {
namespace {

struct Declared {
  std::string name;
  int32_t tag, registerIndex, registerCount;
  std::string defText;
};

std::vector<Declared> DeclaredOf(const GPUProgram2& program) {
  std::vector<Declared> out;
  for (const GPUProgramConstant& c : program.constants())
    out.push_back({c.name, c.tag, c.registerIndex, c.registerCount, c.defText});
  return out;
}

bool operator==(const Declared& a, const Declared& b) {
  return a.name == b.name && a.tag == b.tag && a.registerIndex == b.registerIndex &&
         a.registerCount == b.registerCount && a.defText == b.defText;
}

TEST(GPUProgramConstants, TheFourFormsAndTheLookUp) {
  GPUProgram2 program;
  program.addConstant("plain", 1);
  program.addConstantDef("def", 2, "0light", 3);
  program.addConstantAsm("asm", 3, 7);
  program.addConstantAsmDef("asmDef", 4, "attr", 2, 9);
  program.addConstantAsmDef("zero", 5, "", 0, 11);
  program.addConstantAsmDef("negative", 6, nullptr, -4, 12);
  program.addConstant("plain", 7);
  const std::vector<Declared> expected{{"plain", 1, 0, -1, ""}, {"def", 2, 3, -1, "0light"},
                                       {"asm", 3, 7, 1, ""},    {"asmDef", 4, 9, 2, "attr"},
                                       {"zero", 5, 11, 1, ""},  {"negative", 6, 12, 1, ""},
                                       {"plain", 7, 0, -1, ""}};
  EXPECT_EQ(DeclaredOf(program), expected);
  for (const GPUProgramConstant& c : program.constants()) EXPECT_EQ(c.registerSet, 2);
  ASSERT_NE(program.getConstant("plain"), nullptr);
  EXPECT_EQ(program.getConstant("plain")->tag, 1);  // the first of the name
  EXPECT_EQ(program.getConstant("Plain"), nullptr);
  EXPECT_EQ(program.getConstant(nullptr), nullptr);
}

// Float ranges merge only where one ends where another starts.
TEST(GPUProgramConstants, RegisterBlocksJoinTouchingRanges) {
  const struct {
    const char* name;
    std::vector<std::pair<int, int>> ranges;  // (first register, count)
    std::vector<std::pair<int, int>> blocks;  // (start, count)
    std::vector<int> blockOf;
    int floatCount;
  } cases[] = {
      {"touching", {{0, 4}, {4, 4}}, {{0, 8}}, {0, 0}, 8},
      {"touching the other way", {{4, 4}, {0, 4}}, {{0, 8}}, {0, 0}, 8},
      {"overlapping", {{0, 4}, {2, 4}}, {{0, 4}, {2, 4}}, {0, 1}, 6},
      {"equal", {{3, 2}, {3, 2}}, {{3, 2}, {0, 0}}, {0, 0}, 5},
      {"apart", {{0, 1}, {5, 1}}, {{0, 1}, {5, 1}}, {0, 1}, 6},
      {"a chain of three", {{8, 1}, {0, 4}, {4, 4}}, {{0, 9}}, {0, 0, 0}, 9},
  };
  for (const auto& c : cases) {
    GPUProgram2 program;
    program.profile = "vs_2_0";
    for (const auto& [first, count] : c.ranges) program.addConstantAsmDef("c", 0, "", count, first);
    program.finishConstants();
    std::vector<std::pair<int, int>> blocks;
    for (const GPURegisterBlock& block : program.registerBlocks()) {
      blocks.emplace_back(block.startRegister, block.registerCount);
      EXPECT_EQ(block.values.size(), static_cast<size_t>(block.registerCount) * 4) << c.name;
    }
    // A block no constant chose stays empty.
    EXPECT_EQ(blocks, c.blocks) << c.name;
    std::vector<int> blockOf;
    for (const GPUProgramConstant& constant : program.constants()) {
      ASSERT_GE(constant.block, 0) << c.name;
      const GPURegisterBlock& block = program.registerBlocks()[constant.block];
      // The block holds every register of the constant: an overlapping
      // constant gets its own block rather than the one of its first
      // register, whose values would end before its last register.
      EXPECT_GE(constant.registerIndex, block.startRegister) << c.name;
      EXPECT_LE(constant.registerIndex + constant.registerCount,
                block.startRegister + block.registerCount)
          << c.name;
      blockOf.push_back(constant.block);
    }
    EXPECT_EQ(blockOf, c.blockOf) << c.name;
    EXPECT_EQ(program.floatRegisterCount(), c.floatCount) << c.name;
  }
}

// A register or count from a script that does not fit the profile's
// register file is refused with an Error line, before it can size a block
// or the device's constant cache.
TEST(GPUProgramConstants, RangesOutsideTheRegisterFileAreRefused) {
  orvix::test::CaptureAppender log;
  const struct {
    const char* profile;
    int type;
    int first, count;
    bool kept;
  } cases[] = {
      {"vs_2_0", 0, 255, 1, true},
      {"vs_2_0", 0, 256, 1, false},
      {"vs_3_0", 0, 0, 256, true},
      {"vs_3_0", 0, 1, 256, false},
      {"ps_2_0", 1, 31, 1, true},
      {"ps_2_0", 1, 32, 1, false},
      {"ps_1_1", 1, 8, 1, false},
      {"ps_3_0", 1, 223, 1, true},
      {"", 1, 224, 1, false},
      {"", 0, 255, 1, true},
      {"vs_2_0", 0, -1, 1, false},
      {"vs_2_0", 0, 0x7FFFFFFF, 0x7FFFFFFF, false},
      {"vs_2_0", 0, 0, 0x7FFFFFFF, false},
  };
  for (const auto& c : cases) {
    log.clear();
    GPUProgram2 program;
    program.profile = c.profile;
    program.type = c.type;
    program.addConstantAsmDef("k", 0, "", c.count, c.first);
    program.addConstantAsm("fits", 0, 0);
    program.finishConstants();
    const std::string label =
        std::string(c.profile) + " " + std::to_string(c.first) + "+" + std::to_string(c.count);
    EXPECT_EQ(program.getConstant("k") != nullptr, c.kept) << label;
    EXPECT_NE(program.getConstant("fits"), nullptr) << label;
    EXPECT_EQ(log.contains("constant k: registers"), !c.kept) << label;
    EXPECT_LE(program.floatRegisterCount(), 256) << label;
  }
  // The other sets have 16 registers each (4 samplers for vertex programs).
  GPUProgram2 program;
  program.profile = "ps_3_0";
  program.addConstantAsm("bool", 0, 15);
  program.addConstantAsm("int", 0, 16);
  program.mutableConstants()[0].registerSet = 0;
  program.mutableConstants()[1].registerSet = 1;
  program.finishConstants();
  EXPECT_NE(program.getConstant("bool"), nullptr);
  EXPECT_EQ(program.getConstant("int"), nullptr);
  EXPECT_TRUE(program.registerBlocks().empty());
}

}  // namespace
}  // namespace orvix::glrender
