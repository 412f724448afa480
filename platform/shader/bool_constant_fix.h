#pragma once
// The assembly translation tests a boolean register with an integer
// comparison against 0 (`if b0`: b0 != 0), which fits the uploaded bool
// registers (ints in the module) but not a register that `defb` defines: it
// becomes a boolean constant, and an integer comparison of a boolean is no
// valid module. This turns each such comparison into the boolean itself or
// its negation.
#include "spirv_module.h"

namespace platform::shader {

void FixBooleanComparisons(SpirvModule& module);

}  // namespace platform::shader
