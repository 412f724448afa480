#pragma once
// The assembly translation hands texldd's gradients to the sampling
// instruction as four components whatever the texture; SPIR-V wants as many
// as the texture has coordinates. This cuts them to size.
#include "spirv_module.h"

namespace platform::shader {

void FixGradientOperands(SpirvModule& module);

}  // namespace platform::shader
