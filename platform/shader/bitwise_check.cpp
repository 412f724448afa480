// Bitwise instructions checked for integer values.
#include "bitwise_check.h"

namespace platform::shader {

namespace {

// Walks the module's instructions and looks up the result type of those in one opcode range,
// stopping at the first that is not integer.
constexpr uint16_t kOpTypeInt = 21;
constexpr uint16_t kFirstBitwise = 194;  // OpShiftRightLogical
constexpr uint16_t kLastBitwise = 200;   // OpNot

bool IsIntegerType(const SpirvModule& module, uint32_t type) {
  const Instruction* defined = module.definition(type);
  // A vector is judged by its component type, so a vector of ints passes and a vector of floats
  // does not.
  if (defined != nullptr && defined->opcode == spv::OpTypeVector && !defined->operands.empty())
    defined = module.definition(defined->operands[1]);
  return defined != nullptr && defined->opcode == kOpTypeInt;
}

}  // namespace

std::string BitwiseOperandFault(const SpirvModule& module) {
  for (const Instruction& i : module.instructions()) {
    // The range test relies on the shift and bitwise opcodes being consecutive.
    if (i.opcode < kFirstBitwise || i.opcode > kLastBitwise || i.operands.empty()) continue;
    if (!IsIntegerType(module, i.operands[0]))
      return "a bitwise operator or shift is applied to a value that is not an integer";
  }
  return "";
}

}  // namespace platform::shader
