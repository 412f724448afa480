#pragma once
// What each operand of a Direct3D 9 program may be, beyond its kind existing
// in the model: the integer, boolean, sampler, loop and predicate registers
// only where an instruction takes them, destinations only of registers a
// program writes, and inputs, samplers and model 3 outputs declared before
// they are used, temporaries written before they are read. The translator
// stops the process on some programs that
// break these rules and makes invalid modules of others.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::shader {

class OperandRoles {
 public:
  OperandRoles(bool pixel, uint32_t major);
  // "" when the instruction at `at` (with `length` parameter tokens) uses
  // its operands as the model allows, else why not. Takes its declarations.
  std::string take(const std::vector<uint32_t>& tokens, size_t at, size_t length);

 private:
  std::string checkDestination(uint32_t opcode, uint32_t token);
  std::string checkSource(uint32_t opcode, size_t position, uint32_t token) const;
  bool needsDeclaration(uint32_t kind) const;

  bool pixel_;
  uint32_t major_;
  std::set<std::pair<uint32_t, uint32_t>> declared_;  // (kind, number)
  std::set<uint32_t> writtenTemps_;
  bool instructionSeen_ = false;
  bool addressWritten_ = false;
  int openLoops_ = 0;
};

}  // namespace platform::shader
