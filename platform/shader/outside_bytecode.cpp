// Comments out, our constant table in.
#include "outside_bytecode.h"

#include <cstring>
#include <string>

#include "bytecode_check.h"
#include "bytecode_tokens.h"

namespace platform::shader {

using namespace tokens;

namespace {

// Whether an instruction reads a constant register relatively.
bool ReadsConstantsRelatively(const std::vector<uint32_t>& words, size_t at, size_t length) {
  // The parameters follow the instruction's own token, hence at + 1 up to and including at +
  // length; `words` must hold all of them.
  for (size_t parameter = at + 1; parameter <= at + length; ++parameter)
    if ((words[parameter] & kRelativeBit) != 0 && RegisterType(words[parameter]) == kConst)
      return true;
  return false;
}

void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  std::memcpy(bytes.data() + offset, &value, 4);
}

void PutHalf(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  std::memcpy(bytes.data() + offset, &value, 2);
}

// A constant table comment: the header, one constant "c" of float4
// registers 0 to 255 with its type, and the name, creator and target texts.
std::vector<uint32_t> RelativeConstantTable(uint32_t version) {
  // Byte offsets from the start of the table, not of the comment. The creator and target texts
  // have 8 bytes each, with their closing NUL.
  constexpr size_t kHeader = 0, kConstant = 28, kType = 48, kName = 64, kCreator = 68, kTarget = 76,
                   kSize = 84;
  // Fields not written below stay 0, among them the flags, the default value and the struct
  // members.
  std::vector<uint8_t> table(kSize, 0);
  PutWord(table, kHeader, 28);  // header size
  PutWord(table, kHeader + 4, kCreator);
  PutWord(table, kHeader + 8, version);
  PutWord(table, kHeader + 12, 1);  // one constant
  PutWord(table, kHeader + 16, kConstant);
  PutWord(table, kHeader + 24, kTarget);
  PutWord(table, kConstant, kName);
  PutHalf(table, kConstant + 4, 2);  // float4 registers
  PutHalf(table, kConstant + 6, 0);
  PutHalf(table, kConstant + 8, kRelativeConstantRange);
  PutWord(table, kConstant + 12, kType);
  PutHalf(table, kType, 1);      // vector
  PutHalf(table, kType + 2, 3);  // float
  PutHalf(table, kType + 4, 1);  // rows
  PutHalf(table, kType + 6, 4);  // columns
  PutHalf(table, kType + 8, kRelativeConstantRange);
  std::memcpy(table.data() + kName, "c", 2);
  std::memcpy(table.data() + kCreator, "orvix", 6);
  // The version's upper half tells the stage and its low two bytes the model: 0xFFFF0300 gives
  // "ps_3_0", 0xFFFE0200 gives "vs_2_0".
  const bool pixel = (version >> 16) == 0xFFFF;
  const std::string target = std::string(pixel ? "ps_" : "vs_") +
                             std::to_string((version >> 8) & 0xFF) + "_" +
                             std::to_string(version & 0xFF);
  std::memcpy(table.data() + kTarget, target.c_str(), target.size() + 1);
  // The comment token, the "CTAB" tag and 84 / 4 = 21 table words make 23; the length in the
  // token's upper half leaves out the token itself, so it is 22.
  std::vector<uint32_t> comment(2 + kSize / 4);
  comment[0] = kComment | static_cast<uint32_t>((comment.size() - 1) << 16);
  std::memcpy(&comment[1], "CTAB", 4);
  std::memcpy(&comment[2], table.data(), kSize);
  return comment;
}

}  // namespace

// Needs at least one whole word, since words[0] is read as the version; bytes past the last whole
// word are dropped.
std::vector<uint8_t> PrepareOutsideBytecode(const uint8_t* bytes, size_t size) {
  std::vector<uint32_t> words(size / 4);
  std::memcpy(words.data(), bytes, words.size() * 4);
  const uint32_t major = (words[0] >> 8) & 0xFF;
  std::vector<uint32_t> kept = {words[0]};
  bool relative = false;
  for (size_t at = 1; at < words.size();) {
    const size_t length = words[at] == kEnd ? 0 : ParameterTokens(words, at, major);
    // Only the low half is compared, because a comment's upper half holds its length.
    if ((words[at] & 0xFFFF) != kComment) {
      kept.insert(kept.end(), words.begin() + at, words.begin() + at + 1 + length);
      relative = relative || ReadsConstantsRelatively(words, at, length);
    }
    at += 1 + length;
  }
  if (relative) {
    const std::vector<uint32_t> table = RelativeConstantTable(words[0]);
    // The table goes right behind the version token. The old comments were left out above, so it
    // is the only comment in the result.
    kept.insert(kept.begin() + 1, table.begin(), table.end());
  }
  std::vector<uint8_t> prepared(kept.size() * 4);
  std::memcpy(prepared.data(), kept.data(), prepared.size());
  return prepared;
}

}  // namespace platform::shader
