// Writing and reading the container of a compiled HLSL program.
#include "d3dx_shader_container.h"

#include <cstring>
#include <string>

namespace orvix::glrender::d3dx {

namespace {

using platform::shader::Program;
using platform::shader::Stage;

// Packs a translated program and its constant table into a stream of tokens and takes them out
// again. Writing lays the fields out as one flat payload, with a byte count before each field of
// variable length, then spreads it three bytes to a token between a magic, a length token and an
// end token. Reading undoes both steps in reverse and checks them as it goes. Writer and reader
// must agree on the order of the fields, so a change to one needs the same change in the other. A
// separate scan finds a function's size from its tokens alone.
constexpr uint32_t kEndToken = 0x0000FFFF;
constexpr uint32_t kPackedBit = 0x80000000u;
// The largest function read: 16 MiB, as the translator takes.
constexpr size_t kLargestTokens = size_t{1} << 22;
// The length token keeps its top byte for the marker, which leaves 24 bits for the byte count.
constexpr size_t kLargestPayload = 0xFFFFFF;

// Copies in the machine's own byte order, which get32 matches by copying the same way.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  std::memcpy(out.data() + at, &value, 4);
}
void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  const auto* begin = static_cast<const uint8_t*>(data);
  out.insert(out.end(), begin, begin + size);
}

// Reads the payload front to back; every read checks what is left.
class PayloadReader {
 public:
  // Keeps a reference, so the payload must outlive the reader.
  explicit PayloadReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool get32(uint32_t& value) {
    if (bytes_.size() - at_ < 4) return false;
    std::memcpy(&value, bytes_.data() + at_, 4);
    at_ += 4;
    return true;
  }
  bool getBytes(std::vector<uint8_t>& out) {
    uint32_t size = 0;
    // Compares the count with what is left instead of adding it to at_; at_ never passes the end,
    // so nothing can wrap however large the count is.
    if (!get32(size) || bytes_.size() - at_ < size) return false;
    out.assign(bytes_.begin() + at_, bytes_.begin() + at_ + size);
    at_ += size;
    return true;
  }
  bool getString(std::string& out) {
    std::vector<uint8_t> raw;
    if (!getBytes(raw)) return false;
    out.assign(raw.begin(), raw.end());
    return true;
  }
  bool done() const { return at_ == bytes_.size(); }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// The program's constants are not written here; they travel in the table.
std::vector<uint8_t> Payload(const Program& program, const std::vector<uint8_t>& table) {
  std::vector<uint8_t> payload;
  Put32(payload, program.stage == Stage::Pixel ? 1 : 0);
  PutBytes(payload, program.profile.data(), program.profile.size());
  PutBytes(payload, program.glsl.data(), program.glsl.size());
  PutBytes(payload, program.spirv.data(), program.spirv.size() * 4);
  Put32(payload, static_cast<uint32_t>(program.floatRegisters));
  PutBytes(payload, table.data(), table.size());
  return payload;
}

}  // namespace

std::vector<uint32_t> WriteShaderContainer(const Program& program,
                                           const std::vector<uint8_t>& table) {
  const std::vector<uint8_t> payload = Payload(program, table);
  if (payload.size() > kLargestPayload) return {};
  std::vector<uint32_t> tokens{kShaderContainerMagic,
                               kPackedBit | static_cast<uint32_t>(payload.size())};
  // The payload 01 00 00 00 becomes 0x80000001 and 0x80000000; with magic, length and end token
  // that makes 5 tokens.
  for (size_t at = 0; at < payload.size(); at += 3) {
    uint32_t token = kPackedBit;
    for (size_t i = 0; i < 3 && at + i < payload.size(); ++i)
      token |= uint32_t(payload[at + i]) << (8 * i);
    tokens.push_back(token);
  }
  tokens.push_back(kEndToken);
  return tokens;
}

bool ReadShaderContainer(const uint8_t* bytes, size_t size, Program& program,
                         std::vector<uint8_t>& table) {
  if (bytes == nullptr || size < 12 || size % 4 != 0) return false;
  std::vector<uint32_t> tokens(size / 4);
  std::memcpy(tokens.data(), bytes, size);
  if (tokens[0] != kShaderContainerMagic || (tokens[1] & 0xFF000000u) != kPackedBit) return false;
  const size_t length = tokens[1] & 0xFFFFFF;
  // Rounds up to whole tokens: 4 bytes give (4 + 2) / 3 = 2.
  const size_t packed = (length + 2) / 3;
  if (tokens.size() != packed + 3 || tokens.back() != kEndToken) return false;
  std::vector<uint8_t> payload(length);
  for (size_t i = 0; i < length; ++i) {
    const uint32_t token = tokens[2 + i / 3];
    if ((token & 0xFF000000u) != kPackedBit) return false;
    payload[i] = static_cast<uint8_t>(token >> (8 * (i % 3)));
  }
  PayloadReader reader(payload);
  // Filled apart from the outputs, so a container refused halfway leaves the caller's program and
  // table untouched.
  Program read;
  uint32_t stage = 0, floats = 0;
  std::vector<uint8_t> spirv, readTable;
  if (!reader.get32(stage) || stage > 1 || !reader.getString(read.profile) ||
      !reader.getString(read.glsl) || !reader.getBytes(spirv) || spirv.size() % 4 != 0 ||
      !reader.get32(floats) || floats > 0xFFFF || !reader.getBytes(readTable) || !reader.done())
    return false;
  read.stage = stage == 1 ? Stage::Pixel : Stage::Vertex;
  read.spirv.resize(spirv.size() / 4);
  if (!spirv.empty()) std::memcpy(read.spirv.data(), spirv.data(), spirv.size());
  read.floatRegisters = static_cast<int>(floats);
  program = std::move(read);
  table = std::move(readTable);
  return true;
}

size_t ShaderFunctionBytes(const uint32_t* function) {
  if (function == nullptr) return 0;
  if (function[0] == kShaderContainerMagic) {
    if ((function[1] & 0xFF000000u) != kPackedBit) return 0;
    // Token by token: no packed token reads as the end token, so a length
    // that runs past the container stops at its end token.
    const size_t packed = ((function[1] & 0xFFFFFF) + 2) / 3;
    for (size_t at = 2; at < 2 + packed; ++at)
      if (function[at] == kEndToken) return 0;
    return function[2 + packed] == kEndToken ? (packed + 3) * 4 : 0;
  }
  // Starts behind the version token.
  for (size_t at = 1; at < kLargestTokens;) {
    const uint32_t token = function[at];
    if (token == kEndToken) return (at + 1) * 4;
    // A comment token holds the number of words after it in bits 16 to 30: 0x0003FFFE moves on by
    // 4. Its words are skipped because one of them could equal the end token.
    at += (token & 0xFFFF) == 0xFFFE ? 1 + ((token >> 16) & 0x7FFF) : 1;
  }
  return 0;
}

}  // namespace orvix::glrender::d3dx
