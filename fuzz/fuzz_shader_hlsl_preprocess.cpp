// HLSL from outside through the preprocessor: macros and includes from a
// registry the input supplies. Nothing may crash; a failure says why, and
// what comes out keeps no include or define directive. Where the macros can
// be put in place without the preprocessor, the text with them in place
// preprocesses as the text does, but for blanks (the macros stay defined,
// as in a compile, so that a definition the preprocessor refuses is refused
// either way). What comes out is never larger than the preprocessed text's
// bound; a text that could grow past it is refused before the
// preprocessor runs, so the two forms agree except where the estimate of
// one of them reaches the bound.
#include <cstdlib>

#include "expansion_bound.h"
#include "macro_expansion.h"
#include "shader_fuzz_input.h"

namespace {

bool ReachesTheBound(const std::vector<std::string>& errors) {
  for (const std::string& error : errors)
    if (error.find("expands past") != std::string::npos) return true;
  return false;
}

std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') kept += c;
  return kept;
}

}  // namespace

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
  if (done && output.size() > platform::shader::kLargestPreprocessedHlsl) std::abort();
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
  std::string expanded;
  if (input.source.find('#') == std::string::npos &&
      platform::shader::ExpandObjectMacros(input.source, input.macros,
                                           {"VPOS", "VFACE", "DEPTH", "DEPTH0"}, expanded)) {
    std::string plain;
    std::vector<std::string> plainErrors;
    const bool plainDone =
        platform::shader::PreprocessHlsl("fuzz", expanded, pixel ? "ps_3_0" : "vs_3_0",
                                         input.macros, input.handler(), plain, plainErrors);
    if (ReachesTheBound(errors) || ReachesTheBound(plainErrors)) return 0;
    if (plainDone != done || (done && WithoutBlanks(plain) != WithoutBlanks(output))) std::abort();
  }
  return 0;
}
