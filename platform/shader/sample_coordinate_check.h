#pragma once
// glslang's HLSL front end lets a texture call of one shape read a sampler
// of another ("tex2D" on a "sampler3D") and writes a sample instruction
// whose coordinate has fewer components than the image's shape needs, a
// module the validator takes but GLSL no compiler takes. Such a program is
// refused by this check of the module instead.
#include <string>

#include "spirv_module.h"

namespace platform::shader {

// "" when every sample, fetch and gather instruction of the module has a
// coordinate with as many components as its image's shape needs, else
// the error text.
std::string SampleCoordinateFault(const SpirvModule& module);

}  // namespace platform::shader
