// The interface pass over SPIR-V instructions.
#include "interface_pass.h"

#include "interface_types.h"

#include <algorithm>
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
const char* RenderTargetFlipName() { return "RenderTargetFlip"; }
const char* ClipPlanesName() { return "DeviceClipPlanes"; }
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
  kept.reserve(instructions.size() + 2);
  for (size_t at = 0; at < instructions.size(); ++at) {
    Instruction& i = instructions[at];
    const bool origin = i.opcode == kOpExecutionMode && i.operands.size() >= 2 &&
                        (i.operands[1] == kPixelCenterInteger ||
                         i.operands[1] == kOriginUpperLeft || i.operands[1] == kOriginLowerLeft);
    if (!origin) kept.push_back(std::move(i));  // the old list goes
    if (at + 1 == after) {
      kept.push_back({kOpExecutionMode, {entry, kOriginUpperLeft}});
      kept.push_back({kOpExecutionMode, {entry, kPixelCenterInteger}});
    }
  }
  instructions = std::move(kept);
}

}  // namespace

namespace {

// One register array of an assembly program: its variable, the letter of
// its registers' names and the size of its register file.
struct RegisterArray {
  const char* name;
  char letter;
  uint32_t file;
};

// The register number in a name such as "c12" with the given letter; -1
// when the name is not one.
int64_t RegisterNumber(const std::string& name, char letter) {
  if (name.size() < 2 || name.size() > 6 || name[0] != letter) return -1;
  int64_t number = 0;
  for (size_t at = 1; at < name.size(); ++at) {
    if (name[at] < '0' || name[at] > '9') return -1;
    number = number * 10 + (name[at] - '0');
  }
  return number;
}

uint32_t VariableNamed(const SpirvModule& module, const std::string& name) {
  for (const Instruction& i : module.instructions())
    if (i.opcode == spv::OpName && i.operands.size() >= 2 && ReadLiteral(i.operands, 1) == name &&
        module.storageClassOf(i.operands[0]) == spv::UniformConstant)
      return i.operands[0];
  return 0;
}

// Grows the array type of `variable` to at least `length` elements.
void GrowArray(SpirvModule& module, uint32_t variable, uint32_t length) {
  const Instruction* declared = module.definition(variable);
  const Instruction* pointer =
      declared != nullptr ? module.definition(declared->operands[0]) : nullptr;
  if (pointer == nullptr || pointer->opcode != spv::OpTypePointer || pointer->operands.size() < 3)
    return;
  const uint32_t arrayType = pointer->operands[2];
  auto& code = module.instructions();
  for (size_t at = 0; at < code.size(); ++at) {
    if (code[at].opcode != spv::OpTypeArray || code[at].operands.size() < 3 ||
        code[at].operands[0] != arrayType)
      continue;
    const Instruction* count = module.definition(code[at].operands[2]);
    if (count == nullptr || count->opcode != spv::OpConstant || count->operands.size() < 3 ||
        count->operands[2] >= length)
      return;
    // A constant of its own, declared just before the type that uses it
    // (the old one may serve elsewhere).
    const uint32_t intType = count->operands[0];
    const uint32_t grown = module.newId();
    code[at].operands[2] = grown;
    code.insert(code.begin() + static_cast<long>(at),
                Instruction{spv::OpConstant, {intType, grown, length}});
    return;
  }
}

}  // namespace

bool IndexRegistersByNumber(SpirvModule& module, Stage stage, std::string& error) {
  // The translator indexes each array with a constant named after the
  // register ("c5", "i1", "b4") whose value is the register's packed
  // place (for a register inside the table of a program that addresses
  // constants relatively, the table's place, with no offset). Relative
  // reads index with a computed value, which is left alone: the table
  // starts at register 0, at place 0.
  const RegisterArray arrays[] = {{FloatRegistersName(stage), 'c', 256},
                                  {IntRegistersName(stage), 'i', 16},
                                  {BoolRegistersName(stage), 'b', 16}};
  // The named constants, found once: a program has thousands of reads.
  std::map<uint32_t, std::string> names;
  std::map<uint32_t, uint32_t> constantTypes;
  for (const Instruction& i : module.instructions()) {
    if (i.opcode == spv::OpName && i.operands.size() >= 2)
      names[i.operands[0]] = ReadLiteral(i.operands, 1);
    if (i.opcode == spv::OpConstant && i.operands.size() >= 3)
      constantTypes[i.operands[1]] = i.operands[0];
  }
  for (const RegisterArray& array : arrays) {
    const uint32_t variable = VariableNamed(module, array.name);
    if (variable == 0) continue;
    // Access chain position -> the register it reads.
    std::vector<std::pair<size_t, uint32_t>> reads;
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> indices;  // (type, register) -> constant
    uint32_t length = 0;
    const auto& code = module.instructions();
    for (size_t at = 0; at < code.size(); ++at) {
      const Instruction& i = code[at];
      if ((i.opcode != spv::OpAccessChain && i.opcode != spv::OpInBoundsAccessChain) ||
          i.operands.size() < 4 || i.operands[2] != variable)
        continue;
      const auto type = constantTypes.find(i.operands[3]);
      const auto name = names.find(i.operands[3]);
      if (type == constantTypes.end() || name == names.end()) continue;
      const int64_t number = RegisterNumber(name->second, array.letter);
      if (number < 0) continue;
      if (number >= array.file) {
        error = "register " + name->second + " is past the " + std::to_string(array.file) +
                " registers of its kind";
        return false;
      }
      reads.push_back({at, static_cast<uint32_t>(number)});
      indices[{type->second, static_cast<uint32_t>(number)}] = 0;
      length = std::max(length, static_cast<uint32_t>(number) + 1);
    }
    if (reads.empty()) continue;
    // Declaring constants inserts them before the first function, ahead
    // of every access chain: the positions move by the count inserted.
    const size_t before = module.instructions().size();
    for (auto& [key, constant] : indices)
      constant = module.declare(spv::OpConstant, {key.first, key.second}, false);
    const size_t shift = module.instructions().size() - before;
    for (const auto& [at, number] : reads) {
      Instruction& chain = module.instructions()[at + shift];
      chain.operands[3] = indices.at({constantTypes.at(chain.operands[3]), number});
    }
    GrowArray(module, variable, length);
  }
  return true;
}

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
