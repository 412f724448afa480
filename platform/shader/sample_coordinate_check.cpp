// Sample instructions checked for coordinates as wide as their images.
#include "sample_coordinate_check.h"

#include <cstdint>
#include <iterator>

namespace platform::shader {

namespace {

constexpr uint16_t kOpTypeInt = 21;
constexpr uint16_t kOpTypeImage = 25;
constexpr uint16_t kOpTypeSampledImage = 27;
constexpr uint16_t kOpFirstImageRead = 87;   // OpImageSampleImplicitLod
constexpr uint16_t kOpLastImageRead = 97;    // OpImageDrefGather
constexpr uint16_t kOpFirstProjection = 91;  // OpImageSampleProjImplicitLod
constexpr uint16_t kOpLastProjection = 94;   // OpImageSampleProjDrefExplicitLod
constexpr uint16_t kOpImageFetch = 95;

// The coordinate components a shape needs: 1D, 2D, 3D, cube, rectangle,
// buffer; 0 for a shape this check does not know.
uint32_t ShapeComponents(uint32_t dim) {
  static constexpr uint32_t kComponents[] = {1, 2, 3, 3, 2, 1};
  return dim < std::size(kComponents) ? kComponents[dim] : 0;
}

// The image type behind a value of sampled-image or image type.
const Instruction* ImageTypeOf(const SpirvModule& module, uint32_t value) {
  const Instruction* defined = module.definition(value);
  if (defined == nullptr || defined->operands.empty()) return nullptr;
  const Instruction* type = module.definition(defined->operands[0]);
  if (type != nullptr && type->opcode == kOpTypeSampledImage && type->operands.size() > 1)
    type = module.definition(type->operands[1]);
  return type != nullptr && type->opcode == kOpTypeImage ? type : nullptr;
}

// The components of a value's type: a vector's count, 1 for a scalar, 0
// when it is neither.
uint32_t ComponentsOf(const SpirvModule& module, uint32_t value) {
  const Instruction* defined = module.definition(value);
  if (defined == nullptr || defined->operands.empty()) return 0;
  const Instruction* type = module.definition(defined->operands[0]);
  if (type == nullptr) return 0;
  if (type->opcode == spv::OpTypeVector && type->operands.size() > 2) return type->operands[2];
  return type->opcode == spv::OpTypeFloat || type->opcode == kOpTypeInt ? 1 : 0;
}

}  // namespace

std::string SampleCoordinateFault(const SpirvModule& module) {
  for (const Instruction& i : module.instructions()) {
    if (i.opcode < kOpFirstImageRead || i.opcode > kOpLastImageRead || i.operands.size() < 4)
      continue;
    const Instruction* image = ImageTypeOf(module, i.operands[2]);
    // OpTypeImage: result, sampled type, dim, depth, arrayed, ...
    if (image == nullptr || image->operands.size() < 5) continue;
    uint32_t needed = ShapeComponents(image->operands[2]);
    if (needed == 0) continue;
    if (image->operands[4] != 0 && i.opcode != kOpImageFetch) ++needed;
    if (i.opcode >= kOpFirstProjection && i.opcode <= kOpLastProjection) ++needed;
    const uint32_t given = ComponentsOf(module, i.operands[3]);
    if (given != 0 && given < needed)
      return "a texture is read with a coordinate of " + std::to_string(given) +
             " components where its sampler's shape needs " + std::to_string(needed);
  }
  return "";
}

}  // namespace platform::shader
