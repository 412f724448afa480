#pragma once
// A translated GPU program checked in process: spirv-tools' validator on
// its SPIR-V and glslang's GLSL front end on its GLSL (the fuzz targets'
// invariant; the tests run the same tools as programs).
#include <string>

#include "platform/shader/shader_program.h"

namespace orvix::test {

// "" when both accept the program, else what they said.
std::string inProcessShaderFaults(const platform::shader::Program& program);

}  // namespace orvix::test
