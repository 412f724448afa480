// Reading dcl instructions from Direct3D 9 bytecode tokens.
#include "bytecode_declarations.h"

#include <cstring>
#include <vector>

namespace platform::shader {

namespace {

constexpr uint32_t kOpcodeDcl = 31;
constexpr uint32_t kOpcodeComment = 0xFFFE;
constexpr uint32_t kEndToken = 0x0000FFFF;
constexpr uint32_t kRegisterInput = 1;
constexpr uint32_t kRegisterOutput = 6;  // model 3's o registers

// Calls `visit(usage token index, register name)` for each dcl of an input or
// output register.
template <typename Visit>
void ForEachDeclaration(const std::vector<uint32_t>& tokens, Visit visit) {
  const size_t count = tokens.size();
  if (count < 2) return;
  const uint32_t major = (tokens[0] >> 8) & 0xFF;
  const bool pixel = (tokens[0] >> 16) == 0xFFFF;
  // Below model 2 there are no instruction lengths to walk by; below model
  // 3 a pixel program's inputs carry no usage.
  if (major < 2 || (pixel && major < 3)) return;
  for (size_t at = 1; at < count;) {
    const uint32_t token = tokens[at];
    if (token == kEndToken) break;
    const uint32_t opcode = token & 0xFFFF;
    // A comment token carries a 15-bit length from bit 16 up, any other instruction a 4-bit one
    // from bit 24: 0x0200001F is a dcl followed by two tokens.
    size_t length = opcode == kOpcodeComment ? (token >> 16) & 0x7FFF : (token >> 24) & 0xF;
    // The walk does its own bounds check, so a dcl cut off by the end of the tokens is passed
    // over.
    if (opcode == kOpcodeDcl && length >= 2 && at + 2 < count) {
      const uint32_t usageToken = tokens[at + 1];
      const uint32_t reg = tokens[at + 2];
      // The register kind is split: bits 28 to 30 hold its low three bits, bits 11 and 12 its
      // upper two. 0xE00F0003 gives kind 6, number 3 ("o3"); 0xA00F0800 gives 2 | 8 = 10 and is
      // skipped.
      const uint32_t type = ((reg >> 28) & 0x7) | ((reg >> 8) & 0x18);
      const int number = static_cast<int>(reg & 0x7FF);
      (void)usageToken;
      if (type == kRegisterInput || type == kRegisterOutput)
        visit(at + 1, (type == kRegisterInput ? "v" : "o") + std::to_string(number));
    }
    // Even a length of 0 moves on by one token, so the loop ends on any input.
    at += 1 + length;
  }
}

std::vector<uint32_t> Tokens(const uint8_t* bytes, size_t size) {
  std::vector<uint32_t> tokens(size / 4);
  if (!tokens.empty()) std::memcpy(tokens.data(), bytes, tokens.size() * 4);
  return tokens;
}

}  // namespace

std::map<std::string, Semantic> DeclaredSemantics(const uint8_t* bytes, size_t size) {
  std::map<std::string, Semantic> declared;
  const std::vector<uint32_t> tokens = Tokens(bytes, size);
  ForEachDeclaration(tokens, [&](size_t at, const std::string& reg) {
    const uint32_t usage = tokens[at] & 0x1F;
    // A usage beyond the enum's last value leaves the register out of the map; a repeated dcl of
    // one register overwrites the earlier entry.
    if (usage <= static_cast<uint32_t>(Usage::Sample))
      declared[reg] = {static_cast<Usage>(usage), static_cast<int>((tokens[at] >> 16) & 0xF)};
  });
  return declared;
}

void PatchDeclarations(std::vector<uint8_t>& bytes,
                       const std::map<std::string, Semantic>& semantics) {
  std::vector<uint32_t> tokens = Tokens(bytes.data(), bytes.size());
  ForEachDeclaration(tokens, [&](size_t at, const std::string& reg) {
    auto found = semantics.find(reg);
    if (found == semantics.end()) return;
    // Only usage (bits 0 to 4) and index (bits 16 to 19) are replaced: 0x80000000 with usage 5,
    // index 2 becomes 0x80020005. The walk took the length from the instruction token, so this
    // write does not disturb it.
    tokens[at] = (tokens[at] & ~0x000F001Fu) | static_cast<uint32_t>(found->second.usage) |
                 (static_cast<uint32_t>(found->second.index & 0xF) << 16);
  });
  std::memcpy(bytes.data(), tokens.data(), tokens.size() * 4);
}

}  // namespace platform::shader
