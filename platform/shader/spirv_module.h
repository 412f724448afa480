#pragma once
// A SPIR-V module as a list of instructions that the interface pass edits in
// place: words in, words out, with helpers for the literal strings of
// names and semantics.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::shader {

// The opcodes, decorations, storage classes and built-ins the pass reads.
namespace spv {
inline constexpr uint32_t kMagic = 0x07230203;
enum Op : uint16_t {
  OpName = 5,
  OpMemberName = 6,
  OpEntryPoint = 15,
  OpTypeBool = 20,
  OpTypeFloat = 22,
  OpTypeVector = 23,
  OpTypeArray = 28,
  OpTypeStruct = 30,
  OpTypePointer = 32,
  OpConstant = 43,
  OpFunction = 54,
  OpFunctionEnd = 56,
  OpVariable = 59,
  OpLoad = 61,
  OpStore = 62,
  OpAccessChain = 65,
  OpInBoundsAccessChain = 66,
  OpVectorShuffle = 79,
  OpCompositeConstruct = 80,
  OpCompositeExtract = 81,
  OpSelect = 169,
  OpLabel = 248,
  OpReturn = 253,
  OpDecorate = 71,
  OpMemberDecorate = 72,
  OpDecorateString = 5632,
  OpMemberDecorateString = 5633,
};
enum Decoration : uint32_t {
  Block = 2,
  BuiltIn = 11,
  Location = 30,
  Binding = 33,
  DescriptorSet = 34,
  UserSemantic = 5635,
};
enum StorageClass : uint32_t {
  UniformConstant = 0,
  Input = 1,
  Uniform = 2,
  Output = 3,
  Private = 6
};
enum BuiltInValue : uint32_t {
  Position = 0,
  PointSize = 1,
  FragCoord = 15,
  FrontFacing = 17,
  FragDepth = 22,
};
}  // namespace spv

struct Instruction {
  uint16_t opcode = 0;
  std::vector<uint32_t> operands;
};

class SpirvModule {
 public:
  // Reads the words up to the end of the last function; anything after it
  // (a table some producers append) is dropped. False for words that are
  // not a module.
  bool parse(const uint32_t* words, size_t count);
  std::vector<uint32_t> words() const;

  std::vector<Instruction>& instructions() { return instructions_; }
  const std::vector<Instruction>& instructions() const { return instructions_; }

  // The OpName of an id, or "".
  std::string nameOf(uint32_t id) const;
  void setName(uint32_t id, const std::string& name);
  // The storage class of a variable, or -1.
  int storageClassOf(uint32_t id) const;
  // The decoration's first value on an id, or -1 when it has none.
  int64_t decoration(uint32_t id, uint32_t decoration) const;
  void removeDecoration(uint32_t id, uint32_t decoration);
  // Replaces the id's decoration or adds it after the module's others.
  void setDecoration(uint32_t id, uint32_t decoration, uint32_t value);

  // The instruction whose result is `id` (types, constants and variables
  // have it at operand 0 or 1); nullptr when there is none.
  const Instruction* definition(uint32_t id) const;
  uint32_t newId() { return header_[3]++; }
  // Finds the type or constant instruction with exactly these operands
  // after its result id, or declares it before the first function.
  uint32_t declare(uint16_t opcode, std::vector<uint32_t> operands, bool resultFirst);
  // Adds a global variable before the first function.
  uint32_t addVariable(uint32_t pointerType, uint32_t storage);

 private:
  uint32_t header_[5] = {};
  std::vector<Instruction> instructions_;
};

// A literal string at operands[first...]; `next` receives the index after it.
std::string ReadLiteral(const std::vector<uint32_t>& operands, size_t first,
                        size_t* next = nullptr);
void AppendLiteral(std::vector<uint32_t>& operands, const std::string& text);

}  // namespace platform::shader
