#pragma once
// Moves the register block's int and bool globals (picked by the register
// pre-pass) into the stage's int and bool register arrays: each read of
// such a member becomes a read of its register in "VertexIntConstants"
// (ivec4 per register) or "VertexBoolConstants" (an int per register, as
// a uniform may not be of a bool type), or
// the pixel stage's arrays, converted to the member's own type.
#include <string>
#include <vector>

#include "register_prepass.h"
#include "spirv_module.h"

namespace platform::shader {

// The constants of the moved globals that the program reads; false with
// `error` set for a read the move cannot express.
bool MoveRegisterGlobals(SpirvModule& module, Stage stage, const std::vector<MovedGlobal>& moved,
                         std::vector<Constant>& used, std::string& error);

}  // namespace platform::shader
