// Direct3D 9 bytecode from outside into the parse path and the SPIR-V pass.
// Nothing may crash; a program that translates passes the validator and
// glslang's GLSL front end, and the same words read as a SPIR-V module
// write back as they were read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/shader/shader_program.h"
#include "spirv_module.h"
#include "support/shader_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::shader::Result result = platform::shader::TranslateBytecode(data, size);
  if (result.ok) {
    const std::string faults = orvix::test::inProcessShaderFaults(result.program);
    if (!faults.empty()) {
      std::fprintf(stderr, "accepted program fails its checks:\n%s\n", faults.c_str());
      std::abort();
    }
  } else if (result.errors.empty()) {
    std::abort();  // a failure always says why
  }
  std::vector<uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  platform::shader::SpirvModule module;
  if (module.parse(words.data(), words.size())) {
    const std::vector<uint32_t> written = module.words();
    platform::shader::SpirvModule again;
    if (!again.parse(written.data(), written.size()) || again.words() != written) std::abort();
  }
  return 0;
}
