#pragma once
// Checks of a translated GPU program with the outside tools: spirv-tools'
// validator on its SPIR-V and glslang's GLSL front end on its GLSL. Both come
// from scripts/install-deps; without them the calling test cannot run here.
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/shader/shader_program.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orvix::test {

inline constexpr const char* kSpirvValidator = "/usr/bin/spirv-val";
inline constexpr const char* kGlslValidator = "/usr/bin/glslangValidator";

inline bool shaderToolsPresent() {
  return access(kSpirvValidator, X_OK) == 0 && access(kGlslValidator, X_OK) == 0;
}

// "" when both tools accept the program, else what they said.
inline std::string shaderToolFaults(const platform::shader::Program& program) {
  TempDir folder;
  const std::string spirv = folder.write(
      "program.spv", std::string_view(reinterpret_cast<const char*>(program.spirv.data()),
                                      program.spirv.size() * sizeof(uint32_t)));
  const std::string glsl = folder.write(
      program.stage == platform::shader::Stage::Vertex ? "program.vert" : "program.frag",
      program.glsl);
  std::string faults;
  const RunResult validated = runWithEnvironment({kSpirvValidator, spirv}, {});
  if (validated.exitCode != 0) faults += "spirv-val: " + validated.output;
  const RunResult compiled = runWithEnvironment({kGlslValidator, glsl}, {});
  if (compiled.exitCode != 0)
    faults += "glslangValidator: " + compiled.output + "\n" + program.glsl;
  return faults;
}

// A constant a program's table must hold: name, set, first register and
// register count.
struct ExpectedConstant {
  const char* name;
  platform::shader::RegisterSet set;
  int reg;
  int count;
};

// "" when the program's table holds every expected constant as expected,
// else one line for each that differs.
inline std::string constantTableDifferences(const platform::shader::Program& program,
                                            const std::vector<ExpectedConstant>& expected) {
  std::string differences;
  for (const ExpectedConstant& e : expected) {
    const platform::shader::Constant* found = nullptr;
    for (const auto& constant : program.constants)
      if (constant.name == e.name) found = &constant;
    if (found == nullptr) {
      differences += std::string(e.name) + ": absent\n";
      continue;
    }
    if (found->set != e.set || found->registerIndex != e.reg || found->registerCount != e.count)
      differences += std::string(e.name) + ": set " + std::to_string(int(found->set)) +
                     ", register " + std::to_string(found->registerIndex) + ", count " +
                     std::to_string(found->registerCount) + "; expected set " +
                     std::to_string(int(e.set)) + ", register " + std::to_string(e.reg) +
                     ", count " + std::to_string(e.count) + "\n";
  }
  return differences;
}

}  // namespace orvix::test
