// Moving int and bool globals out of the register block.
#include "register_move.h"

#include <algorithm>
#include <map>

#include "interface_pass.h"

namespace platform::shader {

namespace {

// Rewrites a SPIR-V module so that reads of moved int and bool globals go to register arrays of
// their own instead of the register block. FindBlock and MembersOf locate the block and the
// members by name, FindReads gathers the access chains and loads, and DeclareFile adds an array
// for a register set once a read needs it. Replacements are keyed by result id and keep that id,
// so the code that uses the values stays as it is. The members left in the block are retyped last.
constexpr uint16_t kOpTypeInt = 21;
constexpr uint16_t kOpBitcast = 124;
constexpr uint16_t kOpINotEqual = 171;

// The register block: the Uniform variable whose struct carries Block.
bool FindBlock(const SpirvModule& module, uint32_t& variable, uint32_t& structType) {
  for (const Instruction& i : module.instructions()) {
    // A variable's operands are its pointer type, its result id and its storage class; a pointer
    // type's are its result id, storage class and pointee.
    if (i.opcode != spv::OpVariable || i.operands.size() < 3 || i.operands[2] != spv::Uniform)
      continue;
    const Instruction* pointer = module.definition(i.operands[0]);
    if (pointer == nullptr || pointer->opcode != spv::OpTypePointer || pointer->operands.size() < 3)
      continue;
    bool block = false;
    // The Block decoration sits on the struct, not on the variable, so the pointee's id is what is
    // looked for.
    for (const Instruction& d : module.instructions())
      block = block || (d.opcode == spv::OpDecorate && d.operands.size() >= 2 &&
                        d.operands[0] == pointer->operands[2] && d.operands[1] == spv::Block);
    if (!block) continue;
    variable = i.operands[1];
    structType = pointer->operands[2];
    return true;
  }
  return false;
}

// Member index by name for the moved globals.
std::map<uint32_t, const MovedGlobal*> MembersOf(const SpirvModule& module, uint32_t structType,
                                                 const std::vector<MovedGlobal>& moved) {
  // The map points into `moved`, which must therefore outlive it and stay unchanged;
  // MoveRegisterGlobals later tells globals apart by these addresses.
  std::map<uint32_t, const MovedGlobal*> members;
  for (const Instruction& i : module.instructions()) {
    if (i.opcode != spv::OpMemberName || i.operands.size() < 3 || i.operands[0] != structType)
      continue;
    const std::string name = ReadLiteral(i.operands, 2);
    for (const MovedGlobal& global : moved)
      if (global.name == name) members[i.operands[1]] = &global;
  }
  return members;
}

// The value of an integer constant, or -1.
int64_t ConstantValue(const SpirvModule& module, uint32_t id) {
  const Instruction* constant = module.definition(id);
  // 0 is a valid member index, so a missing constant needs -1. The operand is widened without a
  // sign, so a stored 0xFFFFFFFF does not turn into -1.
  if (constant == nullptr || constant->opcode != spv::OpConstant || constant->operands.size() < 3)
    return -1;
  return constant->operands[2];
}

// The types and the variable of one register file.
struct RegisterFile {
  uint32_t element = 0;  // ivec4 or bool
  uint32_t variable = 0;
  uint32_t intType = 0;
};

RegisterFile DeclareFile(SpirvModule& module, Stage stage, RegisterSet set) {
  RegisterFile file;
  file.intType = module.declare(kOpTypeInt, {32, 1}, true);
  const uint32_t uintType = module.declare(kOpTypeInt, {32, 0}, true);
  // SPIR-V takes an array's length as the id of a constant, not as a plain number.
  const uint32_t length = module.declare(
      spv::OpConstant,
      {uintType, static_cast<uint32_t>(set == RegisterSet::Int4 ? kIntRegisters : kBoolRegisters)},
      false);
  // Bool registers are ints: a uniform may not be of a bool type.
  file.element = set == RegisterSet::Int4
                     ? module.declare(spv::OpTypeVector, {file.intType, 4}, true)
                     : file.intType;
  const uint32_t array = module.declare(spv::OpTypeArray, {file.element, length}, true);
  const uint32_t pointer = module.declare(spv::OpTypePointer, {spv::UniformConstant, array}, true);
  file.variable = module.addVariable(pointer, spv::UniformConstant);
  module.setName(file.variable,
                 set == RegisterSet::Int4 ? IntRegistersName(stage) : BoolRegistersName(stage));
  return file;
}

// The instruction that turns a loaded register (of `from`) into the
// member's type `to`, with the member's result id.
bool Conversion(SpirvModule& module, uint32_t from, uint32_t to, uint32_t result, uint32_t loaded,
                Instruction& out) {
  const Instruction* target = module.definition(to);
  if (target == nullptr) return false;
  const Instruction* source = module.definition(from);
  if (source == nullptr) return false;
  // The cases with a single int as source come first, so that the later two, which take components
  // out of a vector, get only what these leave.
  if (source->opcode == kOpTypeInt && target->opcode == kOpTypeInt) {
    // A bool register (an int) read as the unsigned integer a bool in a
    // block is: 1 or 0 either way.
    out = {kOpBitcast, {to, result, loaded}};
    return true;
  }
  if (source->opcode == kOpTypeInt && target->opcode == spv::OpTypeBool) {
    // Any nonzero register value reads as true.
    const uint32_t zero = module.declare(spv::OpConstant, {from, 0}, false);
    out = {kOpINotEqual, {to, result, loaded, zero}};
    return true;
  }
  if (target->opcode == kOpTypeInt) {
    // An int member read from an ivec4 register is its first component.
    out = {spv::OpCompositeExtract, {to, result, loaded, 0}};
    return true;
  }
  if (target->opcode == spv::OpTypeVector && target->operands.size() >= 3) {
    // The shuffle names the loaded vector twice but picks only from the first: an int3 takes
    // components 0, 1 and 2.
    out = {spv::OpVectorShuffle, {to, result, loaded, loaded}};
    for (uint32_t c = 0; c < target->operands[2]; ++c) out.operands.push_back(c);
    return true;
  }
  return false;
}

}  // namespace

namespace {

// A read of a moved member: its access chain, and the loads through it.
struct MemberRead {
  const MovedGlobal* global = nullptr;
  Instruction chain;
  std::vector<Instruction> loads;
};

std::vector<MemberRead> FindReads(const SpirvModule& module, uint32_t block,
                                  const std::map<uint32_t, const MovedGlobal*>& members) {
  std::vector<MemberRead> reads;
  // One pass is enough because a chain comes before the loads that use its result.
  std::map<uint32_t, size_t> byChain;
  for (const Instruction& i : module.instructions()) {
    // The operands are the result type, the result id, the base and then the indices, so the
    // fourth one selects the block's member.
    if ((i.opcode == spv::OpAccessChain || i.opcode == spv::OpInBoundsAccessChain) &&
        i.operands.size() >= 4 && i.operands[2] == block) {
      const int64_t index = ConstantValue(module, i.operands[3]);
      auto member = index >= 0 ? members.find(static_cast<uint32_t>(index)) : members.end();
      if (member == members.end()) continue;
      byChain[i.operands[1]] = reads.size();
      // The instruction is copied, so the declarations added later cannot disturb it.
      reads.push_back({member->second, i, {}});
    }
    if (i.opcode == spv::OpLoad && i.operands.size() >= 3 && byChain.count(i.operands[2]))
      reads[byChain[i.operands[2]]].loads.push_back(i);
  }
  return reads;
}

// A type defined before the instruction at `before`: an equal one found
// there, or one declared just ahead of it.
uint32_t TypeBefore(SpirvModule& module, size_t& before, uint16_t opcode,
                    const std::vector<uint32_t>& operands) {
  auto& instructions = module.instructions();
  // `operands` leaves out the result id, which an instruction holds first; hence the size plus one
  // and the comparison from the second operand on.
  for (size_t at = 0; at < before; ++at)
    if (instructions[at].opcode == opcode &&
        instructions[at].operands.size() == operands.size() + 1 &&
        std::equal(operands.begin(), operands.end(), instructions[at].operands.begin() + 1))
      return instructions[at].operands[0];
  Instruction type{opcode, {module.newId()}};
  type.operands.insert(type.operands.end(), operands.begin(), operands.end());
  instructions.insert(instructions.begin() + static_cast<long>(before), type);
  // The insertion pushed the instruction at `before` one place on; advancing the caller's index
  // keeps it on the same instruction.
  return instructions[before++].operands[0];
}

// The moved members stay in the block (their offsets hold the others'
// places) as floats of their width: a block flattened into the float
// array holds floats alone.
void RetypeMembers(SpirvModule& module, uint32_t structType,
                   const std::map<uint32_t, const MovedGlobal*>& members) {
  auto& instructions = module.instructions();
  // The struct is kept by position, not by pointer, because TypeBefore may insert into the vector.
  size_t at = 0;
  while (at < instructions.size() && !(instructions[at].opcode == spv::OpTypeStruct &&
                                       instructions[at].operands[0] == structType))
    ++at;
  if (at == instructions.size()) return;
  for (const auto& [index, global] : members) {
    // Operand 0 is the struct's own id, so member n has its type at operand n + 1.
    if (index + 1 >= instructions[at].operands.size()) continue;
    const Instruction* type = module.definition(instructions[at].operands[index + 1]);
    const uint32_t width =
        type != nullptr && type->opcode == spv::OpTypeVector && type->operands.size() >= 3
            ? type->operands[2]
            : 1;
    // The float type comes first because the vector type refers to it. An int3 member becomes a
    // vector of 3 floats, a member that is no vector a single float.
    uint32_t replacement = TypeBefore(module, at, spv::OpTypeFloat, {32});
    if (width > 1) replacement = TypeBefore(module, at, spv::OpTypeVector, {replacement, width});
    instructions[at].operands[index + 1] = replacement;
  }
}

Constant ConstantOf(const MovedGlobal& global) {
  Constant constant;
  constant.name = global.name;
  constant.set = global.set;
  constant.registerIndex = global.registerIndex;
  constant.registerCount = 1;
  constant.type = global.set == RegisterSet::Int4 ? ConstantType::Int : ConstantType::Boolean;
  // An int global of 3 components is reported as a Vector of 3 columns; a bool or a one-component
  // int is a Scalar.
  constant.columns = global.set == RegisterSet::Int4 ? global.components : 1;
  constant.constantClass = constant.columns > 1 ? ConstantClass::Vector : ConstantClass::Scalar;
  return constant;
}

}  // namespace

// True with the module untouched when nothing is to be moved or there is no block. On false
// `error` is set, and the module may already have gained declarations while its reads are still
// the old ones. `used` is appended to, not cleared, and gets only globals that are read.
bool MoveRegisterGlobals(SpirvModule& module, Stage stage, const std::vector<MovedGlobal>& moved,
                         std::vector<Constant>& used, std::string& error) {
  uint32_t block = 0, structType = 0;
  if (moved.empty() || !FindBlock(module, block, structType)) return true;
  const std::map<uint32_t, const MovedGlobal*> members = MembersOf(module, structType, moved);
  const std::vector<MemberRead> reads = FindReads(module, block, members);
  // Declarations first (they go in before the functions), then the
  // function bodies rebuilt with the replacements keyed by result id.
  std::map<RegisterSet, RegisterFile> files;
  std::map<uint32_t, Instruction> replaced;
  std::map<uint32_t, Instruction> following;
  std::map<const MovedGlobal*, bool> read;
  for (const MemberRead& r : reads) {
    const MovedGlobal& global = *r.global;
    // Declared at the first read of the set, so a set without reads adds no array.
    if (!files.count(global.set)) files[global.set] = DeclareFile(module, stage, global.set);
    const RegisterFile& file = files[global.set];
    const Instruction* pointer = module.definition(r.chain.operands[0]);
    if (pointer == nullptr || pointer->operands.size() < 3) {
      error = "a read of " + global.name + " that cannot be moved";
      return false;
    }
    // A chain on into a component reads that component of the register.
    const uint32_t pointee = r.chain.operands.size() > 4 ? pointer->operands[2] : file.element;
    // For register 3 and a chain on into component 1, the old indices (member, 1) become (3, 1).
    // `pointer` is not used from here on, since declaring adds instructions to the module.
    const uint32_t index = module.declare(
        spv::OpConstant, {file.intType, static_cast<uint32_t>(global.registerIndex)}, false);
    Instruction chain{spv::OpAccessChain,
                      {module.declare(spv::OpTypePointer, {spv::UniformConstant, pointee}, true),
                       r.chain.operands[1], file.variable, index}};
    // Operands from the fifth on are the indices past the member; they carry over unchanged.
    chain.operands.insert(chain.operands.end(), r.chain.operands.begin() + 4,
                          r.chain.operands.end());
    replaced[r.chain.operands[1]] = chain;
    read[&global] = true;
    for (const Instruction& load : r.loads) {
      // A load of the register's own type needs no conversion: the chain kept its result id, so
      // the load already reads the new place.
      if (load.operands[0] == pointee) continue;
      const uint32_t loaded = module.newId();
      Instruction convert;
      if (!Conversion(module, pointee, load.operands[0], load.operands[1], loaded, convert)) {
        error = "a read of " + global.name + " of a type the move cannot convert";
        return false;
      }
      // The load gets a fresh id and the conversion takes over the old one, so later uses see the
      // converted value. Both maps are keyed by the old id, which the rebuild below looks up.
      replaced[load.operands[1]] = {spv::OpLoad, {pointee, loaded, load.operands[2]}};
      following[load.operands[1]] = convert;
    }
  }
  std::vector<Instruction> rebuilt;
  for (const Instruction& i : module.instructions()) {
    // Only for these opcodes is the second operand looked up as a result id. In a store, for
    // example, it is the stored value, and a match there would replace the store by mistake.
    const bool inBody = i.opcode == spv::OpAccessChain || i.opcode == spv::OpInBoundsAccessChain ||
                        i.opcode == spv::OpLoad;
    const uint32_t result = inBody && i.operands.size() >= 2 ? i.operands[1] : 0;
    auto found = replaced.find(result);
    rebuilt.push_back(inBody && found != replaced.end() ? found->second : i);
    if (inBody && following.count(result)) rebuilt.push_back(following[result]);
  }
  module.instructions() = std::move(rebuilt);
  // Comes after the rebuild, when the gathered chains no longer point into the block, so their
  // pointer types need not match the new member types.
  RetypeMembers(module, structType, members);
  for (const MovedGlobal& global : moved)
    if (read.count(&global)) used.push_back(ConstantOf(global));
  return true;
}

}  // namespace platform::shader
