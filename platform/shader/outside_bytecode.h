#pragma once
// Bytecode from outside, made ready for the translator once it passed the
// bytecode check: its comments go, since the translator reads constant
// tables and preshaders in them and trusts what it reads, and a program
// that reads constants relatively gets the constant table that the
// assembler writes for such programs (one float array "c" over the 256
// registers), so both paths translate alike.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::shader {

// The number of float registers the relative constant table spans.
inline constexpr int kRelativeConstantRange = 256;

std::vector<uint8_t> PrepareOutsideBytecode(const uint8_t* bytes, size_t size);

}  // namespace platform::shader
