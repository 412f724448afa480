// Direct3D 9 assembly text from outside, with macros and includes taken from
// the input. Nothing may crash; a failure says why, and a program that
// translates passes the validator and glslang's GLSL front end.
#include <cstdio>
#include <cstdlib>

#include "shader_fuzz_input.h"
#include "support/shader_validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const ShaderFuzzInput input(provider);
  const platform::shader::Result result =
      platform::shader::TranslateAssembly("fuzz", input.source, input.macros, input.handler());
  if (!result.ok) {
    if (result.errors.empty()) std::abort();
    return 0;
  }
  const std::string faults = orvix::test::inProcessShaderFaults(result.program);
  if (!faults.empty()) {
    std::fprintf(stderr, "accepted program fails its checks:\n%s\n", faults.c_str());
    std::abort();
  }
  return 0;
}
