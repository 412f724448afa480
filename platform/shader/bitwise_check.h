#pragma once
// glslang's HLSL front end lets bitwise operators take float operands ("c &
// 5" with c a float) and writes them as integer instructions on floats, a
// module no validator takes and GLSL no compiler takes. Such a program is
// refused by this check of the module, which names the cause more plainly
// than the validator that runs after it.
#include <string>

#include "spirv_module.h"

namespace platform::shader {

// "" when every bitwise and shift instruction of the module gives an
// integer value, else the error text.
std::string BitwiseOperandFault(const SpirvModule& module);

}  // namespace platform::shader
