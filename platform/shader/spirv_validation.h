#pragma once
// The SPIR-V validator over a translated module. The bytecode translator
// makes invalid modules of some malformed programs that pass the bytecode
// check, and the GLSL emitter crashes on some invalid modules: such a
// module goes no further. The tests and fuzz targets check every
// translated program with it too.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::shader {

// "" when the module is valid, else the validator's first complaint.
std::string SpirvFault(const std::vector<uint32_t>& words);

}  // namespace platform::shader
