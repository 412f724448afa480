#pragma once
// What the shader fuzz targets take from their input besides the text:
// macros and a registry of include texts that the handler answers from.
#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

struct ShaderFuzzInput {
  std::vector<platform::shader::Macro> macros;
  std::map<std::string, std::string> includes;
  std::string source;

  explicit ShaderFuzzInput(FuzzedDataProvider& input) {
    const int macroCount = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < macroCount; ++i)
      macros.push_back({input.ConsumeRandomLengthString(16), input.ConsumeRandomLengthString(32)});
    const int includeCount = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < includeCount; ++i) {
      std::string name = input.ConsumeRandomLengthString(16);
      includes[name] = input.ConsumeRandomLengthString(256);
    }
    source = input.ConsumeRemainingBytesAsString();
  }

  platform::shader::IncludeHandler handler() const {
    return [this](const std::string& name, std::string& text) {
      auto found = includes.find(name);
      if (found == includes.end()) return false;
      text = found->second;
      return true;
    };
  }
};
