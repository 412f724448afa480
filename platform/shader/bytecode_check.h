#pragma once
// A check of Direct3D 9 bytecode from outside before the translator reads
// it: the translator stops the process (it asserts) on some malformed
// programs, so those are refused here with an error text instead: tokens
// that run past the end, a missing end token, unbalanced or too deeply
// nested flow control, and a program without instructions.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::shader {

// The nesting of flow control a program may have.
inline constexpr int kMaxFlowDepth = 24;

// The number of tokens after the instruction token at `at` (a comment's
// included); the caller checks that they lie inside `tokens`.
size_t ParameterTokens(const std::vector<uint32_t>& tokens, size_t at, uint32_t major);

// "" when the bytecode may be translated, else why not.
std::string CheckBytecode(const uint8_t* bytes, size_t size);

}  // namespace platform::shader
