#pragma once
// Checks of a translated GPU program with the outside tools: spirv-tools'
// validator on its SPIR-V and glslang's GLSL front end on its GLSL. Both come
// from scripts/install-deps; without them the calling test cannot run here.
#include <unistd.h>

#include <string>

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

}  // namespace orvix::test
