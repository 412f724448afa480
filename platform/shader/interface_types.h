#pragma once
// Gives an input or output variable the type its place in the interface
// needs (varyings widened to vec4, VPOS from the fragment coordinate,
// VFACE from the facing flag, a vector point size to a scalar). The old
// variable becomes a private copy of the program's own type; the entry
// point copies the new variable into it on entry (inputs) or out of it
// before each return (outputs).
#include <cstdint>

#include "spirv_module.h"

namespace platform::shader {

enum class InterfaceType { Float, Vec4, Bool };

// The variable that now carries the location or built-in (the given one
// when its type already fits); 0 when the types cannot be converted.
uint32_t AdaptVariable(SpirvModule& module, uint32_t variable, InterfaceType target);

}  // namespace platform::shader
