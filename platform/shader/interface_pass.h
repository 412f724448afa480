#pragma once
// The one pass over SPIR-V that both front ends end in: it places a
// program's inputs and outputs at the program interface's locations or
// built-ins, names its register arrays and block per stage and names and
// binds its samplers by register.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"
#include "semantics.h"
#include "spirv_module.h"

namespace platform::shader {

// The semantic of an input or output variable; false when it has none.
using SemanticOf = std::function<bool(const SpirvModule&, uint32_t id, Semantic&)>;

// The names of a stage's register arrays: floats, ints and bools.
const char* FloatRegistersName(Stage stage);
const char* IntRegistersName(Stage stage);
const char* BoolRegistersName(Stage stage);
// The vertex program's int that negates clip-space y while the device draws
// into a texture render target.
const char* RenderTargetFlipName();
// The vertex program's array of user clip planes in its clip space, one
// distance each; the device fills the planes it has enabled.
const char* ClipPlanesName();
inline constexpr int kClipPlaneCount = 8;
std::string SamplerName(int reg);

// The semantic an HLSL front end wrote on the variable (its user semantic).
bool SemanticFromDecoration(const SpirvModule& module, uint32_t id, Semantic& semantic);

// Assembly programs: makes every read of a float, int or bool register
// read the element of its number in the stage's register array (the
// translator packs the registers a program reads into the front of the
// array), and grows each array to its highest register + 1. False with
// `error` set for a register past its file (256 floats, 16 ints or bools).
bool IndexRegistersByNumber(SpirvModule& module, Stage stage, std::string& error);

// Applies the pass; false with `errors` filled for an input or output that
// has no place in the interface.
bool ApplyInterfacePass(SpirvModule& module, Stage stage, const SemanticOf& semanticOf,
                        std::vector<std::string>& errors);

}  // namespace platform::shader
