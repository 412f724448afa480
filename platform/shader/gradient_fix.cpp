// Gradient operands cut to the texture's coordinate count.
#include "gradient_fix.h"

#include <map>
#include <vector>

namespace platform::shader {

namespace {

// Shortens the gradients of explicit-gradient image samples that have more components than the
// image has coordinates. A first scan records the samples to change and leaves the module alone. A
// second step declares the vector types and rebuilds the instruction list with shuffles ahead of
// those samples. The recorded indices link the two steps, so nothing but the type declarations may
// move instructions between them.
constexpr uint16_t kOpTypeImage = 25;
constexpr uint16_t kOpTypeSampledImage = 27;
constexpr uint16_t kOpImageSampleExplicitLod = 88;
constexpr uint32_t kGradOperand = 0x4;
// Bias and Lod are lower mask bits than Grad, so their values would come first and push the
// gradients off operands 5 and 6.
constexpr uint32_t kBiasOrLod = 0x3;

// The number of coordinates an image type's dimension takes; 0 if unknown.
uint32_t CoordinateCount(const SpirvModule& module, uint32_t sampledImage) {
  // Operand 0 of a value is its result type, which leads to the sampled image type and then to the
  // image type.
  const Instruction* value = module.definition(sampledImage);
  if (value == nullptr || value->operands.empty()) return 0;
  const Instruction* sampled = module.definition(value->operands[0]);
  if (sampled == nullptr || sampled->opcode != kOpTypeSampledImage || sampled->operands.size() < 2)
    return 0;
  const Instruction* image = module.definition(sampled->operands[1]);
  if (image == nullptr || image->opcode != kOpTypeImage || image->operands.size() < 3) return 0;
  switch (image->operands[2]) {
    case 0: return 1;  // 1D
    case 1: return 2;  // 2D
    case 2:            // 3D
    case 3: return 3;  // cube
    default: return 0;
  }
}

uint32_t ComponentCount(const SpirvModule& module, uint32_t value) {
  const Instruction* defined = module.definition(value);
  if (defined == nullptr || defined->operands.empty()) return 0;
  const Instruction* type = module.definition(defined->operands[0]);
  if (type == nullptr || type->opcode != spv::OpTypeVector || type->operands.size() < 3) return 1;
  return type->operands[2];
}

}  // namespace

void FixGradientOperands(SpirvModule& module) {
  struct Cut {
    size_t instruction;
    uint32_t count;
  };
  std::vector<Cut> cuts;
  const std::vector<Instruction>& code = module.instructions();
  for (size_t at = 0; at < code.size(); ++at) {
    const Instruction& i = code[at];
    if (i.opcode != kOpImageSampleExplicitLod || i.operands.size() < 7) continue;
    if ((i.operands[4] & kGradOperand) == 0 || (i.operands[4] & kBiasOrLod) != 0) continue;
    const uint32_t count = CoordinateCount(module, i.operands[2]);
    // A 0 from either helper means unknown and leaves the sample as it is; one coordinate is
    // skipped too, as SPIR-V has no one-component vector.
    if (count < 2 || ComponentCount(module, i.operands[5]) <= count) continue;
    cuts.push_back({at, count});
  }
  if (cuts.empty()) return;
  // Types first: declaring them inserts instructions before the functions,
  // which shifts every index below by the same amount.
  const size_t before = module.instructions().size();
  const uint32_t floatType = module.declare(spv::OpTypeFloat, {32}, true);
  std::map<uint32_t, uint32_t> vectors;
  for (const Cut& cut : cuts)
    vectors[cut.count] = module.declare(spv::OpTypeVector, {floatType, cut.count}, true);
  const size_t shift = module.instructions().size() - before;
  std::vector<Instruction> rewritten;
  std::vector<Instruction>& all = module.instructions();
  size_t next = 0;
  for (size_t at = 0; at < all.size(); ++at) {
    Instruction instruction = all[at];
    // The cuts are in ascending order, so one cursor finds them all.
    if (next < cuts.size() && at == cuts[next].instruction + shift) {
      const uint32_t type = vectors[cuts[next].count];
      for (size_t operand = 5; operand <= 6; ++operand) {
        const uint32_t value = instruction.operands[operand];
        const uint32_t cut = module.newId();
        // The shuffle needs two vectors, so the value is given twice; a 2D texture's
        // four-component gradient gets indices 0 and 1, its x and y.
        Instruction shuffle{spv::OpVectorShuffle, {type, cut, value, value}};
        for (uint32_t c = 0; c < cuts[next].count; ++c) shuffle.operands.push_back(c);
        rewritten.push_back(shuffle);
        instruction.operands[operand] = cut;
      }
      ++next;
    }
    rewritten.push_back(instruction);
  }
  all = std::move(rewritten);
}

}  // namespace platform::shader
