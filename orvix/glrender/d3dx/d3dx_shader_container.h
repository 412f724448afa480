#pragma once
// What D3DXCompileShader hands out for HLSL: no Direct3D 9 bytecode (there
// is no compiler to it here) but a container of ours, which the device's
// translator recognises by its first token and takes the stored program
// from. Its first token has no version token's high half (0xFFFE for
// vertex, 0xFFFF for pixel programs), and it ends with the end token, as
// bytecode does; the bytes between are packed three to a token under a
// set top bit, so no token inside reads as the end token.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/shader/shader_program.h"

namespace orvix::glrender::d3dx {

inline constexpr uint32_t kShaderContainerMagic = 0x5856524Fu;

// The container's tokens for a translated program and its constant table
// in binary form.
std::vector<uint32_t> WriteShaderContainer(const platform::shader::Program& program,
                                           const std::vector<uint8_t>& table);

// The program and table of a container of `size` bytes; false for bytes
// that are not a whole container.
bool ReadShaderContainer(const uint8_t* bytes, size_t size, platform::shader::Program& program,
                         std::vector<uint8_t>& table);

// The bytes of a shader function given without its size, up to and with
// its end token: a container by its length, bytecode by its tokens
// (comments skipped). 0 when no end token comes within the largest size
// taken. The memory must hold a whole function, as the device requires.
size_t ShaderFunctionBytes(const uint32_t* function);

}  // namespace orvix::glrender::d3dx
