#pragma once
// GLSL 410 for separable programs from the interface pass's SPIR-V, through
// spirv-cross, with the reflection of the register block that an HLSL
// program's constant table is made of.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

struct EmitRequest {
  Stage stage = Stage::Vertex;
  // Flattens the register block (an HLSL program's globals) into the
  // stage's float register array and reports its members as constants.
  bool flattenRegisterBlock = false;
};

struct EmitResult {
  bool ok = false;
  std::string glsl;
  std::vector<Constant> constants;  // the block members the program uses
  int floatRegisters = 0;
  std::string error;
};

EmitResult EmitGlsl(const std::vector<uint32_t>& spirv, const EmitRequest& request);

}  // namespace platform::shader
