// GPU-program loads on arbitrary bytes: the fields and constant
// declarations a program script could give (kind, syntax code, profile,
// any of the four forms with any register and count) and arbitrary source
// text, through the OpenGL program's compile step. Every constant kept lies
// in the register file of its set, its block holds it, and a constant that
// was removed is not found by name. A program that translates passes the
// validator and glslang's GLSL front end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "expansion_bound.h"
#include "gl_device/gl_gpu_program.h"
#include "support/shader_validation.h"

namespace {

using orvix::glrender::GPUProgramConstant;
using orvix::glrender::OGL_GPUProgram2;

const char* const kProfiles[] = {"vs_1_1", "vs_2_0", "vs_3_0", "ps_1_1", "ps_2_0",
                                 "ps_3_0", "",       "ps_9_9", "vs_2_a", "ps_2_b"};
const char* const kSyntax[] = {"hlsl", "asm", "HLSL", ""};

// The head before the source: its first byte, the count, and at most 11
// declarations of 14 bytes each (form, tag, two numbers, the name's length
// and up to 7 name bytes).
constexpr size_t kLargestHead = 2 + 11 * 14;
// Sources up to the size the compile step refuses, and a little past it.
constexpr size_t kLargestInput = kLargestHead + platform::shader::kLargestPreprocessedHlsl + 64;

struct Reader {
  const uint8_t* data;
  size_t size;
  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  int32_t number() {
    const int16_t value = static_cast<int16_t>(byte() | (byte() << 8));
    // Now and then a value far outside any register file.
    return (value & 0x7000) == 0x7000 ? value * 65536 : value;
  }
  std::string text(size_t length) {
    length = std::min(length, size);
    std::string out(reinterpret_cast<const char*>(data), length);
    data += length;
    size -= length;
    return out;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kLargestInput) return 0;
  Reader in{data, size};
  OGL_GPUProgram2 program;
  program.setFileName("fuzz.lua");
  const uint8_t head = in.byte();
  program.type = head & 1;
  program.syntaxCode = kSyntax[(head >> 1) & 3];
  program.profile = kProfiles[(head >> 3) % (sizeof kProfiles / sizeof *kProfiles)];
  program.entry = "main";
  std::set<std::string> declared;
  const int count = in.byte() % 12;
  for (int i = 0; i < count; ++i) {
    const uint8_t form = in.byte();
    const int32_t tag = in.byte();
    const int32_t reg = in.number();
    const int32_t registers = in.number();
    // A script's names are C strings: they end at a NUL.
    const std::string name = in.text(in.byte() % 8).c_str();
    declared.insert(name);
    switch (form % 4) {
      case 0: program.addConstant(name.c_str(), tag); break;
      case 1: program.addConstantDef(name.c_str(), tag, "0", registers); break;
      case 2: program.addConstantAsm(name.c_str(), tag, reg); break;
      default: program.addConstantAsmDef(name.c_str(), tag, "0", registers, reg); break;
    }
  }
  program.source = in.text(in.size);
  platform::shader::Result translated;
  if (!program.Translate(translated)) return 0;
  if (const std::string faults = orvix::test::inProcessShaderFaults(translated.program);
      !faults.empty()) {
    std::fprintf(stderr, "accepted program fails its checks:\n%s\n", faults.c_str());
    std::abort();
  }
  const orvix::glrender::GPURegisterFiles files =
      orvix::glrender::RegisterFilesOf(program.profile, program.type);
  std::set<std::string> kept;
  for (const GPUProgramConstant& constant : program.constants()) {
    kept.insert(constant.name);
    const int64_t file = constant.registerSet == 0   ? files.bools
                         : constant.registerSet == 1 ? files.ints
                         : constant.registerSet == 2 ? files.floats
                                                     : files.samplers;
    const int64_t end = int64_t{constant.registerIndex} + constant.registerCount;
    if (constant.registerIndex < 0 || constant.registerCount <= 0 || end > file) std::abort();
    if (constant.registerSet != 2) continue;
    if (constant.block < 0 ||
        constant.block >= static_cast<int32_t>(program.registerBlocks().size()))
      std::abort();
    const auto& block = program.registerBlocks()[constant.block];
    if (constant.registerIndex < block.startRegister ||
        end > block.startRegister + block.registerCount ||
        block.values.size() != static_cast<size_t>(block.registerCount) * 4)
      std::abort();
  }
  if (program.floatRegisterCount() > files.floats) std::abort();
  for (const std::string& name : declared)
    if (kept.count(name) == 0 && program.getConstant(name.c_str()) != nullptr) std::abort();
  return 0;
}
