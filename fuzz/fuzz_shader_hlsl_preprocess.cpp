// HLSL from outside through the preprocessor: macros and includes from a
// registry the input supplies. Nothing may crash; a failure says why, and
// what comes out keeps no include or define directive.
#include <cstdlib>

#include "shader_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool pixel = provider.ConsumeBool();
  const ShaderFuzzInput input(provider);
  std::string output;
  std::vector<std::string> errors;
  const bool done =
      platform::shader::PreprocessHlsl("fuzz", input.source, pixel ? "ps_3_0" : "vs_3_0",
                                       input.macros, input.handler(), output, errors);
  if (!done && errors.empty()) std::abort();
  if (done) {
    size_t line = 0;
    while (line < output.size()) {
      size_t end = output.find('\n', line);
      if (end == std::string::npos) end = output.size();
      const std::string text = output.substr(line, end - line);
      const size_t first = text.find_first_not_of(" \t");
      if (first != std::string::npos &&
          (text.compare(first, 8, "#include") == 0 || text.compare(first, 7, "#define") == 0))
        std::abort();
      line = end + 1;
    }
  }
  return 0;
}
