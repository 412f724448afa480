#pragma once
// The semantics that the dcl instructions of shader model 2 and 3 bytecode
// give their input and output registers, keyed "v0", "o3" (model 3 outputs
// and pixel inputs carry their usage only there).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "semantics.h"

namespace platform::shader {

std::map<std::string, Semantic> DeclaredSemantics(const uint8_t* bytes, size_t size);

// Writes the given semantics into the dcl tokens of those registers (the
// assembler drops the usage of model 3's pixel inputs).
void PatchDeclarations(std::vector<uint8_t>& bytes,
                       const std::map<std::string, Semantic>& semantics);

}  // namespace platform::shader
