#include "script/lua_content.h"

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/raw_lzma.h"
#include "orvix/kernel/whole_inflate.h"

using orvix::kernel::LogError;

namespace {

constexpr char kMagic[4] = {'#', 'L', 'E', '#'};
constexpr uint32_t kModeOffset = 8;    // end of magic and mode
constexpr uint32_t kSizedHeader = 12;  // with the unpacked size
constexpr uint32_t kLzmaHeader = 12 + orvix::kernel::kLzmaPropertiesSize;

// The substitution: an affine map of the byte values (167 is odd, so every
// value has exactly one image).
constexpr std::array<uint8_t, 256> makeSubstitution() {
  std::array<uint8_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i * 167u + 89u);
  return table;
}

constexpr std::array<uint8_t, 256> invert(const std::array<uint8_t, 256>& table) {
  std::array<uint8_t, 256> inverse{};
  for (uint32_t i = 0; i < 256; ++i) inverse[table[i]] = static_cast<uint8_t>(i);
  return inverse;
}

// The scramble key: 1024 bytes of a fixed xorshift sequence.
constexpr std::array<uint8_t, 1024> makeScrambleKey() {
  std::array<uint8_t, 1024> key{};
  uint32_t x = 0x4C45u * 2654435761u + 1u;
  for (auto& byte : key) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    byte = static_cast<uint8_t>(x >> 11);
  }
  return key;
}

constexpr std::array<uint8_t, 256> kSubstitution = makeSubstitution();
constexpr std::array<uint8_t, 256> kSubstitutionInverse = invert(kSubstitution);
constexpr std::array<uint8_t, 1024> kScrambleKey = makeScrambleKey();

// Reading: substitute, then unscramble by position.
void unprotect(uint8_t* region, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i)
    region[i] =
        static_cast<uint8_t>(kSubstitution[region[i]] ^ kScrambleKey[i % kScrambleKey.size()]);
}

// Writing: the exact inverse of unprotect.
void protect(uint8_t* region, uint32_t size) {
  for (uint32_t i = 0; i < size; ++i)
    region[i] = kSubstitutionInverse[static_cast<uint8_t>(region[i] ^
                                                          kScrambleKey[i % kScrambleKey.size()])];
}

uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void appendU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// zlib never packs better than about 1032 to 1.
bool zlibSizePossible(uint64_t packed, uint64_t unpacked) { return unpacked <= packed * 1032 + 64; }

char* unpackFailed() {
  LogError("[DecodeLuaContent]unzip failed.\r\n");
  return nullptr;
}

char* unpack(uint8_t* bytes, uint32_t& length, uint32_t mode) {
  const uint32_t header = mode == orvix::script::kLuaContentZlib ? kSizedHeader : kLzmaHeader;
  if (length < header) {
    LogError("[DecodeLuaContent]container of %u bytes is shorter than its %u-byte header\r\n",
             length, header);
    return nullptr;
  }
  const uint32_t unpackedSize = readU32(bytes + kModeOffset);
  const uint32_t bodySize = length - header;
  if (unpackedSize > orvix::script::kLuaContentMaxSize ||
      (mode == orvix::script::kLuaContentZlib && !zlibSizePossible(bodySize, unpackedSize))) {
    LogError("[DecodeLuaContent]unpacked size %u refused for %u packed bytes\r\n", unpackedSize,
             bodySize);
    return nullptr;
  }
  unprotect(bytes + kSizedHeader, length - kSizedHeader);
  auto* out = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(unpackedSize) + 1));
  if (out == nullptr) return unpackFailed();
  uint32_t produced = 0;
  bool ok = true;
  if (mode == orvix::script::kLuaContentZlib) {
    size_t outLength = 0;
    ok = orvix::kernel::InflateWhole(bytes + header, bodySize, out, unpackedSize, outLength);
    produced = static_cast<uint32_t>(outLength);
  } else if (unpackedSize != 0) {
    ok = orvix::kernel::DecodeRawLzma(bytes + kSizedHeader, bytes + header, bodySize, out,
                                      unpackedSize, produced);
  }
  if (!ok) {
    std::free(out);
    return unpackFailed();
  }
  // A stream shorter than the header claims gives only what it holds.
  out[produced] = 0;
  length = produced;
  return reinterpret_cast<char*>(out);
}

}  // namespace

char* DecodeLuaContent(char* buffer, uint32_t& length) {
  if (buffer == nullptr) return nullptr;
  auto* bytes = reinterpret_cast<uint8_t*>(buffer);
  if (length >= 5 && std::memcmp(bytes, kMagic, 4) == 0) {
    if (length < kModeOffset) {
      LogError("[DecodeLuaContent]container of %u bytes is shorter than its header\r\n", length);
      return nullptr;
    }
    const uint32_t mode = readU32(bytes + 4);
    if (mode == orvix::script::kLuaContentStored) {
      unprotect(bytes + kModeOffset, length - kModeOffset);
      length -= kModeOffset;
      return buffer + kModeOffset;
    }
    if (mode == orvix::script::kLuaContentZlib || mode == orvix::script::kLuaContentLzma)
      return unpack(bytes, length, mode);
    return buffer;
  }
  if (length >= 4 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
    std::memset(buffer, ' ', 3);
  return buffer;
}

void FreeLuaContent(char* content, const char* buffer, uint32_t bufferLength) {
  if (content == nullptr) return;
  if (content >= buffer && content <= buffer + bufferLength) return;
  std::free(content);
}

namespace orvix::script {
namespace {

bool packZlib(const uint8_t* text, uint32_t length, std::vector<uint8_t>& out) {
  uLongf bound = compressBound(length);
  std::vector<uint8_t> packed(bound);
  if (compress2(packed.data(), &bound, text, length, Z_BEST_COMPRESSION) != Z_OK) return false;
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<ptrdiff_t>(bound));
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeLuaContent(const char* text, uint32_t length, LuaContentMode mode,
                                      orvix::kernel::LzmaEnd lzmaEnd) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  appendU32(out, mode);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text);
  bool ok = true;
  if (mode == kLuaContentStored) {
    out.insert(out.end(), bytes, bytes + length);
  } else {
    appendU32(out, length);
    ok = mode == kLuaContentZlib ? packZlib(bytes, length, out)
                                 : orvix::kernel::EncodeRawLzma(bytes, length, 6, out, lzmaEnd);
  }
  if (!ok) return {};
  const uint32_t start = mode == kLuaContentStored ? kModeOffset : kSizedHeader;
  protect(out.data() + start, static_cast<uint32_t>(out.size()) - start);
  return out;
}

}  // namespace orvix::script
