#pragma once
// The register pre-pass over preprocessed HLSL. It lists the globals with
// their register() clauses and
// - gives each float-register global without one the first free registers
//   that fit it, in declaration order (left alone, glslang packs them by
//   declaration order over the explicit ones, overlapping nothing but not
//   filling the gaps);
// - picks the globals that live in the int and bool register files:
//   scalar and vector ints at register(iN), and scalar bools (at
//   register(bN), or the first free bool register). glslang would put
//   them in the float block; their clauses are taken out of the text, and
//   the SPIR-V pass moves them into the stage's int and bool arrays.
// Matrices take a register per column unless `row_major` or `#pragma
// pack_matrix(row_major)` says per row.
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

// A global that moves into the int or bool registers.
struct MovedGlobal {
  std::string name;
  RegisterSet set = RegisterSet::Int4;
  int registerIndex = 0;
  int components = 1;  // of an int vector
};

struct RegisterPrepass {
  std::string text;  // the source with its clauses added and removed
  std::vector<MovedGlobal> moved;
  std::string error;  // empty on success
};

// The int and bool registers of a stage.
inline constexpr int kIntRegisters = 16;
inline constexpr int kBoolRegisters = 16;

// The float registers of a profile ("vs_2_0", "ps_3_0"): a global placed
// past them by its register() clause is refused.
int FloatRegistersOfProfile(const std::string& profile);
// The sampler registers of a profile: 4 for a vertex profile, 16 for a
// pixel one; a sampler placed past them by its register() clause is refused.
int SamplersOfProfile(const std::string& profile);

// The pre-pass for a program of `profile`; `error` says why a global does
// not fit the profile's register files.
RegisterPrepass AssignRegisters(const std::string& preprocessed, const std::string& profile);

}  // namespace platform::shader
