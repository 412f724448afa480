// The interface pass over SPIR-V instructions.
#include "interface_pass.h"

#include "interface_types.h"

#include <map>
#include <set>

namespace platform::shader {

const char* FloatRegistersName(Stage stage) {
  return stage == Stage::Vertex ? "VertexConstants" : "PixelConstants";
}
const char* IntRegistersName(Stage stage) {
  return stage == Stage::Vertex ? "VertexIntConstants" : "PixelIntConstants";
}
const char* BoolRegistersName(Stage stage) {
  return stage == Stage::Vertex ? "VertexBoolConstants" : "PixelBoolConstants";
}
std::string SamplerName(int reg) { return "Sampler" + std::to_string(reg); }

bool SemanticFromDecoration(const SpirvModule& module, uint32_t id, Semantic& semantic) {
  for (const Instruction& i : module.instructions())
    if (i.opcode == spv::OpDecorateString && i.operands.size() >= 3 && i.operands[0] == id &&
        i.operands[1] == spv::UserSemantic)
      return ParseSemantic(ReadLiteral(i.operands, 2), semantic);
  return false;
}

namespace {

// The entry point's interface variables.
std::vector<uint32_t> InterfaceVariables(const SpirvModule& module) {
  for (const Instruction& i : module.instructions()) {
    if (i.opcode != spv::OpEntryPoint || i.operands.size() < 3) continue;
    size_t next = 0;
    ReadLiteral(i.operands, 2, &next);
    return std::vector<uint32_t>(i.operands.begin() + static_cast<long>(next), i.operands.end());
  }
  return {};
}

std::string SemanticText(const Semantic& s) {
  return "usage " + std::to_string(static_cast<int>(s.usage)) + " index " + std::to_string(s.index);
}

// Places one input or output at a built-in or a location, with the type
// that place needs. Returns the variable that carries it; 0 on failure.
uint32_t PlaceVariable(SpirvModule& module, Stage stage, uint32_t id, bool input,
                       const Semantic& semantic, std::vector<std::string>& errors) {
  int builtIn = -1;
  int location = -1;
  InterfaceType type = InterfaceType::Vec4;
  bool adapt = false;
  if (stage == Stage::Vertex && input) {
    location = AttributeLocation(semantic);
  } else if (stage == Stage::Vertex) {
    adapt = true;
    if ((semantic.usage == Usage::Position || semantic.usage == Usage::PositionT) &&
        semantic.index == 0)
      builtIn = spv::Position;
    else if (semantic.usage == Usage::PointSize)
      builtIn = spv::PointSize, type = InterfaceType::Float;
    else
      location = VaryingLocation(semantic);
  } else if (input) {
    adapt = true;
    if (semantic.usage == Usage::PixelPosition || semantic.usage == Usage::Position)
      builtIn = spv::FragCoord;
    else if (semantic.usage == Usage::Face)
      builtIn = spv::FrontFacing, type = InterfaceType::Bool;
    else
      location = VaryingLocation(semantic);
  } else {
    if (semantic.usage == Usage::Depth)
      builtIn = spv::FragDepth, type = InterfaceType::Float, adapt = true;
    else if (semantic.usage == Usage::Color && semantic.index < 4)
      location = semantic.index;
  }
  const std::string name = module.nameOf(id);
  if (builtIn < 0 && location < 0) {
    errors.push_back(std::string(input ? "input " : "output ") + name + " (" +
                     SemanticText(semantic) + ") has no place in the program interface");
    return 0;
  }
  if (builtIn >= 0) {
    module.removeDecoration(id, spv::Location);
    module.setDecoration(id, spv::BuiltIn, static_cast<uint32_t>(builtIn));
  } else {
    module.setDecoration(id, spv::Location, static_cast<uint32_t>(location));
  }
  if (!adapt) return id;
  const uint32_t carrier = AdaptVariable(module, id, type);
  if (carrier != 0) return carrier;
  // Varyings of other types (integers) keep theirs; built-ins cannot.
  if (builtIn < 0) return id;
  errors.push_back(std::string(input ? "input " : "output ") + name + " (" +
                   SemanticText(semantic) + ") has a type its built-in cannot take");
  return 0;
}

}  // namespace

namespace {

constexpr uint16_t kOpExecutionMode = 16;
constexpr uint32_t kPixelCenterInteger = 6;
constexpr uint32_t kOriginUpperLeft = 7;
constexpr uint32_t kOriginLowerLeft = 8;

// A pixel program that reads its position reads Direct3D 9's: the pixel's
// top-left corner, counted from the top-left of the target (OpenGL's
// default is the centre, from the bottom left).
void UseDirect3DPixelOrigin(SpirvModule& module) {
  bool readsPosition = false;
  for (const Instruction& i : module.instructions())
    readsPosition =
        readsPosition || (i.opcode == spv::OpDecorate && i.operands.size() >= 3 &&
                          i.operands[1] == spv::BuiltIn && i.operands[2] == spv::FragCoord);
  if (!readsPosition) return;
  auto& instructions = module.instructions();
  uint32_t entry = 0;
  size_t after = 0;
  for (size_t at = 0; at < instructions.size(); ++at) {
    const Instruction& i = instructions[at];
    if (i.opcode == spv::OpEntryPoint && i.operands.size() >= 2 && entry == 0)
      entry = i.operands[1], after = at + 1;
    if (i.opcode == kOpExecutionMode) after = at + 1;
  }
  if (entry == 0) return;
  std::vector<Instruction> kept;
  for (size_t at = 0; at < instructions.size(); ++at) {
    const Instruction& i = instructions[at];
    const bool origin = i.opcode == kOpExecutionMode && i.operands.size() >= 2 &&
                        (i.operands[1] == kPixelCenterInteger ||
                         i.operands[1] == kOriginUpperLeft || i.operands[1] == kOriginLowerLeft);
    if (!origin) kept.push_back(i);
    if (at + 1 == after) {
      kept.push_back({kOpExecutionMode, {entry, kOriginUpperLeft}});
      kept.push_back({kOpExecutionMode, {entry, kPixelCenterInteger}});
    }
  }
  instructions = std::move(kept);
}

}  // namespace

bool ApplyInterfacePass(SpirvModule& module, Stage stage, const SemanticOf& semanticOf,
                        std::vector<std::string>& errors) {
  bool ok = true;
  std::map<int, uint32_t> placed;  // location -> variable, per direction
  std::set<uint32_t> seen;         // some producers list a variable twice
  for (uint32_t id : InterfaceVariables(module)) {
    if (!seen.insert(id).second) continue;
    const int storage = module.storageClassOf(id);
    if (storage != spv::Input && storage != spv::Output) continue;
    Semantic semantic;
    if (!semanticOf(module, id, semantic)) {
      if (module.decoration(id, spv::BuiltIn) >= 0) continue;  // already a built-in
      errors.push_back("interface variable " + module.nameOf(id) + " has no semantic");
      ok = false;
      continue;
    }
    const uint32_t carrier =
        PlaceVariable(module, stage, id, storage == spv::Input, semantic, errors);
    if (carrier == 0) {
      ok = false;
      continue;
    }
    const int64_t location = module.decoration(carrier, spv::Location);
    if (location >= 0) {
      const int key = static_cast<int>(location) * 2 + (storage == spv::Input ? 0 : 1);
      if (placed.count(key) != 0) {
        errors.push_back("inputs or outputs " + module.nameOf(placed[key]) + " and " +
                         module.nameOf(id) + " share location " + std::to_string(location));
        ok = false;
      }
      placed[key] = carrier;
    }
  }
  // Uniforms: no locations of their own (the device finds them by name);
  // samplers keep their register as binding and take its name.
  std::vector<uint32_t> uniforms;
  for (const Instruction& i : module.instructions())
    if (i.opcode == spv::OpVariable && i.operands.size() >= 3 &&
        i.operands[2] == spv::UniformConstant)
      uniforms.push_back(i.operands[1]);
  for (const uint32_t id : uniforms) {
    module.removeDecoration(id, spv::Location);
    module.removeDecoration(id, spv::DescriptorSet);
    const int64_t binding = module.decoration(id, spv::Binding);
    if (binding >= 0) module.setName(id, SamplerName(static_cast<int>(binding)));
  }
  if (stage == Stage::Pixel) UseDirect3DPixelOrigin(module);
  return ok;
}

}  // namespace platform::shader
