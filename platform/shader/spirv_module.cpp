// Reading and writing SPIR-V words, and the edits the interface pass needs.
#include "spirv_module.h"

#include <algorithm>

namespace platform::shader {

// The old instructions go first, so a failed parse leaves the list empty, though the header may
// already be the new one.
bool SpirvModule::parse(const uint32_t* words, size_t count) {
  instructions_.clear();
  // The header is five words: magic, version, generator, id bound and schema. Words in the
  // opposite byte order fail the magic test.
  if (count < 5 || words[0] != spv::kMagic) return false;
  std::copy(words, words + 5, header_);
  std::vector<Instruction> read;
  read.reserve(count / 3);  // about the words of an instruction on average
  size_t end = 0;           // instructions up to and including the last OpFunctionEnd
  for (size_t at = 5; at < count;) {
    const uint32_t wordCount = words[at] >> 16;
    // A zero length would never advance, and a length beyond the remaining words would read past
    // the end. Either ends the reading without failing it: the functions completed before that
    // point still count.
    if (wordCount == 0 || wordCount > count - at) break;
    Instruction instruction;
    instruction.opcode = static_cast<uint16_t>(words[at] & 0xFFFF);
    instruction.operands.assign(words + at + 1, words + at + wordCount);
    read.push_back(std::move(instruction));
    if (read.back().opcode == spv::OpFunctionEnd) end = read.size();
    at += wordCount;
  }
  if (end == 0) return false;
  // Cuts off what was read after the last function, since end counts the instructions up to its
  // OpFunctionEnd.
  read.resize(end);
  instructions_ = std::move(read);
  return true;
}

// Rebuilds each leading word from the current operand count, so edits that lengthen or shorten an
// instruction need no bookkeeping. An OpStore with two operands gets 3 << 16 | 62. The header
// carries the id bound as newId has advanced it.
std::vector<uint32_t> SpirvModule::words() const {
  size_t count = 5;
  for (const Instruction& instruction : instructions_) count += 1 + instruction.operands.size();
  std::vector<uint32_t> out;
  out.reserve(count);
  out.insert(out.end(), header_, header_ + 5);
  for (const Instruction& instruction : instructions_) {
    out.push_back(static_cast<uint32_t>((instruction.operands.size() + 1) << 16) |
                  instruction.opcode);
    out.insert(out.end(), instruction.operands.begin(), instruction.operands.end());
  }
  return out;
}

// The first OpName of the id wins; an id named "" and one without a name look the same to the
// caller.
std::string SpirvModule::nameOf(uint32_t id) const {
  for (const Instruction& instruction : instructions_)
    if (instruction.opcode == spv::OpName && !instruction.operands.empty() &&
        instruction.operands[0] == id)
      return ReadLiteral(instruction.operands, 1);
  return {};
}

void SpirvModule::setName(uint32_t id, const std::string& name) {
  for (Instruction& instruction : instructions_)
    if (instruction.opcode == spv::OpName && !instruction.operands.empty() &&
        instruction.operands[0] == id) {
      // Keeps the target id and drops every word of the old string, which may be longer than the
      // new one.
      instruction.operands.resize(1);
      AppendLiteral(instruction.operands, name);
      return;
    }
  Instruction named{spv::OpName, {id}};
  AppendLiteral(named.operands, name);
  // Debug names precede the annotations: place it after the last OpName.
  auto last = std::find_if(instructions_.rbegin(), instructions_.rend(), [](const Instruction& i) {
    return i.opcode == spv::OpName || i.opcode == spv::OpEntryPoint;
  });
  // base() of a reverse iterator points one past the element found, so the insertion lands right
  // behind it.
  instructions_.insert(last.base(), std::move(named));
}

// OpVariable's operands are its pointer type, its result id and its storage class, in that order.
int SpirvModule::storageClassOf(uint32_t id) const {
  for (const Instruction& instruction : instructions_)
    if (instruction.opcode == spv::OpVariable && instruction.operands.size() >= 3 &&
        instruction.operands[1] == id)
      return static_cast<int>(instruction.operands[2]);
  return -1;
}

// A decoration without a value, such as Block, gives 0, so test for presence with >= 0. The 64-bit
// result keeps every 32-bit value distinct from -1.
int64_t SpirvModule::decoration(uint32_t id, uint32_t decoration) const {
  for (const Instruction& instruction : instructions_)
    if (instruction.opcode == spv::OpDecorate && instruction.operands.size() >= 2 &&
        instruction.operands[0] == id && instruction.operands[1] == decoration)
      return instruction.operands.size() >= 3 ? instruction.operands[2] : 0;
  return -1;
}

// Removes every match on the id itself; decorations on a structure's members stay.
void SpirvModule::removeDecoration(uint32_t id, uint32_t decoration) {
  instructions_.erase(std::remove_if(instructions_.begin(), instructions_.end(),
                                     [&](const Instruction& i) {
                                       return i.opcode == spv::OpDecorate &&
                                              i.operands.size() >= 2 && i.operands[0] == id &&
                                              i.operands[1] == decoration;
                                     }),
                      instructions_.end());
}

void SpirvModule::setDecoration(uint32_t id, uint32_t decoration, uint32_t value) {
  for (Instruction& instruction : instructions_)
    if (instruction.opcode == spv::OpDecorate && instruction.operands.size() >= 2 &&
        instruction.operands[0] == id && instruction.operands[1] == decoration) {
      // Keeps the id and the decoration, and replaces whatever values followed them with the one
      // given.
      instruction.operands.resize(2);
      instruction.operands.push_back(value);
      return;
    }
  // Names are searched for as well, so that in a module without decorations the first one still
  // lands behind the debug names.
  auto last = std::find_if(instructions_.rbegin(), instructions_.rend(), [](const Instruction& i) {
    return i.opcode == spv::OpDecorate || i.opcode == spv::OpMemberDecorate ||
           i.opcode == spv::OpDecorateString || i.opcode == spv::OpMemberDecorateString ||
           i.opcode == spv::OpName || i.opcode == spv::OpMemberName;
  });
  instructions_.insert(last.base(), Instruction{spv::OpDecorate, {id, decoration, value}});
}

namespace {

// Where an opcode keeps its result id: types have it first, values second.
bool ResultFirst(uint16_t opcode) { return opcode >= 19 && opcode <= 39; }

// Instructions without a result id whose second operand could be taken
// for one: names and decorations, the module's modes ("OpExecutionMode
// %main 7" is no definition of id 7), stores, and the ends of blocks.
bool HasNoResult(uint16_t opcode) {
  // Without this list "OpBranchConditional %1 %7 %8" would pass for the definition of id 7. The
  // numbered cases are opcodes that spv::Op has no name for.
  switch (opcode) {
    case 3:    // OpSource
    case 14:   // OpMemoryModel
    case 16:   // OpExecutionMode
    case 17:   // OpCapability
    case 246:  // OpLoopMerge
    case 247:  // OpSelectionMerge
    case 250:  // OpBranchConditional
    case 251:  // OpSwitch
      return true;
    default:
      return opcode == spv::OpName || opcode == spv::OpDecorate || opcode == spv::OpMemberName ||
             opcode == spv::OpMemberDecorate || opcode == spv::OpDecorateString ||
             opcode == spv::OpMemberDecorateString || opcode == spv::OpEntryPoint ||
             opcode == spv::OpStore;
  }
}

}  // namespace

// Scans the whole list on each call. The pointer leads into the instruction list, so it must not
// be used after an edit that inserts or erases, such as declare or setDecoration.
const Instruction* SpirvModule::definition(uint32_t id) const {
  for (const Instruction& i : instructions_) {
    if (HasNoResult(i.opcode)) continue;
    const size_t at = ResultFirst(i.opcode) ? 0 : 1;
    if (i.operands.size() > at && i.operands[at] == id) return &i;
  }
  return nullptr;
}

// The operands come without the result id; when resultFirst is false there must be at least one,
// the type before the id. Reuse matters because SPIR-V forbids declaring the same non-aggregate
// type twice. A vector of four floats is passed as {float, 4} and matches a stored {id, float, 4}.
uint32_t SpirvModule::declare(uint16_t opcode, std::vector<uint32_t> operands, bool resultFirst) {
  const auto firstFunction =
      std::find_if(instructions_.begin(), instructions_.end(),
                   [](const Instruction& i) { return i.opcode == spv::OpFunction; });
  const size_t result = resultFirst ? 0 : 1;
  for (auto it = instructions_.begin(); it != firstFunction; ++it) {
    // Requiring exactly one operand more keeps both comparisons below within the given operands.
    if (it->opcode != opcode || it->operands.size() != operands.size() + 1) continue;
    // The same operands around the result id.
    const auto& own = it->operands;
    if (std::equal(own.begin(), own.begin() + static_cast<long>(result), operands.begin()) &&
        std::equal(own.begin() + static_cast<long>(result) + 1, own.end(),
                   operands.begin() + static_cast<long>(result)))
      return own[result];
  }
  // newId touches only the header, so firstFunction is still valid for the insertion. Placed
  // there, the declaration follows all existing globals, among them the ones its operands refer
  // to.
  const uint32_t id = newId();
  operands.insert(operands.begin() + (resultFirst ? 0 : 1), id);
  instructions_.insert(firstFunction, Instruction{opcode, std::move(operands)});
  return id;
}

// Never reuses a variable: two calls with the same arguments give two ids. The pointer type must
// be declared before this call, with the same storage class.
uint32_t SpirvModule::addVariable(uint32_t pointerType, uint32_t storage) {
  const uint32_t id = newId();
  const auto firstFunction =
      std::find_if(instructions_.begin(), instructions_.end(),
                   [](const Instruction& i) { return i.opcode == spv::OpFunction; });
  instructions_.insert(firstFunction, Instruction{spv::OpVariable, {pointerType, id, storage}});
  return id;
}

// Takes the characters of each word from the low byte up and stops at the first zero byte, or at
// the end of the operands when there is none.
std::string ReadLiteral(const std::vector<uint32_t>& operands, size_t first, size_t* next) {
  std::string text;
  size_t at = first;
  for (; at < operands.size(); ++at) {
    bool ended = false;
    for (int byte = 0; byte < 4; ++byte) {
      const char c = static_cast<char>((operands[at] >> (8 * byte)) & 0xFF);
      if (c == '\0') {
        ended = true;
        break;
      }
      text += c;
    }
    if (ended) {
      ++at;
      break;
    }
  }
  // The index lets a caller go on to operands behind the string. "main" fills one word and its
  // terminator a second, so reading from 2 gives 4.
  if (next != nullptr) *next = at;
  return text;
}

void AppendLiteral(std::vector<uint32_t>& operands, const std::string& text) {
  // The <= adds a zero word when the length is a multiple of four, so the terminator is always
  // there: "abc" takes one word, "main" two.
  for (size_t at = 0; at <= text.size(); at += 4) {
    uint32_t word = 0;
    for (size_t byte = 0; byte < 4 && at + byte < text.size(); ++byte)
      word |= static_cast<uint32_t>(static_cast<unsigned char>(text[at + byte])) << (8 * byte);
    operands.push_back(word);
  }
}

}  // namespace platform::shader
