// Integer comparisons of boolean values made boolean.
#include "bool_constant_fix.h"

namespace platform::shader {

namespace {

constexpr uint16_t kOpCopyObject = 83;
constexpr uint16_t kOpLogicalNot = 168;
constexpr uint16_t kOpIEqual = 170;
constexpr uint16_t kOpINotEqual = 171;

bool IsBoolean(const SpirvModule& module, uint32_t value) {
  const Instruction* defined = module.definition(value);
  if (defined == nullptr || defined->operands.size() < 2) return false;
  const Instruction* type = module.definition(defined->operands[0]);
  return type != nullptr && type->opcode == spv::OpTypeBool;
}

// The value of an integer constant; false for anything else.
bool IntegerConstant(const SpirvModule& module, uint32_t value, uint32_t& literal) {
  const Instruction* defined = module.definition(value);
  if (defined == nullptr || defined->opcode != spv::OpConstant || defined->operands.size() != 3)
    return false;
  const Instruction* type = module.definition(defined->operands[0]);
  if (type == nullptr || type->opcode == spv::OpTypeFloat) return false;
  literal = defined->operands[2];
  return true;
}

}  // namespace

void FixBooleanComparisons(SpirvModule& module) {
  for (Instruction& i : module.instructions()) {
    if ((i.opcode != kOpIEqual && i.opcode != kOpINotEqual) || i.operands.size() != 4) continue;
    uint32_t literal = 0;
    if (!IsBoolean(module, i.operands[2]) || !IntegerConstant(module, i.operands[3], literal))
      continue;
    // b != 0 and b == 1 are b; b == 0 and b != 1 are its negation.
    const bool same = (i.opcode == kOpINotEqual) == (literal == 0);
    i.opcode = same ? kOpCopyObject : kOpLogicalNot;
    i.operands.resize(3);
  }
}

}  // namespace platform::shader
