// HLSL from outside through the whole translation, for one of the vertex
// and pixel profiles: macros and includes from a registry the input
// supplies. Nothing may crash or run out of stack, however deep the text
// nests or far its macros would grow; a failure says why, and a program
// that translates passes the validator and glslang's GLSL front end.
#include <cstdio>
#include <cstdlib>

#include "shader_fuzz_input.h"
#include "support/shader_validation.h"

namespace {

const char* const kProfiles[] = {"vs_1_1", "vs_2_0", "vs_3_0", "ps_1_1", "ps_2_0", "ps_3_0"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const char* profile =
      kProfiles[provider.ConsumeIntegralInRange<size_t>(0, std::size(kProfiles) - 1)];
  const ShaderFuzzInput input(provider);
  // Each input is translated afresh, and the cache keeps no large text.
  platform::shader::ClearTranslationCache();
  const platform::shader::Result result = platform::shader::TranslateHlsl(
      "fuzz", input.source, profile, "main", input.macros, input.handler());
  if (!result.ok && result.errors.empty()) std::abort();
  if (!result.ok) return 0;
  if (const std::string faults = orvix::test::inProcessShaderFaults(result.program);
      !faults.empty()) {
    std::fprintf(stderr, "accepted program fails its checks:\n%s\n", faults.c_str());
    std::abort();
  }
  return 0;
}
