// Decodes stored script text: "#LE#" containers and plain text. The first
// byte chooses the input: the bytes as they come, or a valid container of
// mode 0, 1 or 2 (LZMA with or without its end marker) made from the rest
// and then damaged at a chosen byte, so that the unpacking paths see damaged
// streams and sizes too. A container left undamaged must decode to exactly
// the text it was made of.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quiet_log.h"
#include "script/lua_content.h"

namespace {

// The container of the payload, with byte at[0] xored with at[1] and the
// declared size (modes 1 and 2) moved by at[2] - 128.
std::vector<uint8_t> damagedContainer(uint8_t choice, const uint8_t* at, const uint8_t* payload,
                                      size_t size) {
  const auto mode = static_cast<orvix::script::LuaContentMode>(choice % 3);
  const auto end =
      (choice & 64) != 0 ? orvix::kernel::LzmaEnd::DeclaredSize : orvix::kernel::LzmaEnd::Marker;
  std::vector<uint8_t> bytes = orvix::script::EncodeLuaContent(
      reinterpret_cast<const char*>(payload), static_cast<uint32_t>(size), mode, end);
  if (bytes.empty()) return bytes;
  bytes[at[0] % bytes.size()] ^= at[1];
  if (mode != orvix::script::kLuaContentStored) {
    uint32_t declared;
    std::memcpy(&declared, bytes.data() + 8, 4);
    declared += static_cast<uint32_t>(at[2]) - 128u;
    std::memcpy(bytes.data() + 8, &declared, 4);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size < 4) return 0;
  std::vector<uint8_t> input;
  const bool built = data[0] >= 128;
  if (!built)
    input.assign(data + 1, data + size);
  else
    input = damagedContainer(data[0], data + 1, data + 4, size - 4);
  const bool intact = built && !input.empty() && data[2] == 0 &&
                      (data[0] % 3 == orvix::script::kLuaContentStored || data[3] == 128);

  const uint32_t inputLength = static_cast<uint32_t>(input.size());
  uint32_t length = inputLength;
  char* buffer = reinterpret_cast<char*>(input.data());
  char* content = DecodeLuaContent(buffer, length);
  if (content == nullptr) {
    if (intact) std::abort();
    return 0;
  }
  if (intact && (length != size - 4 || std::memcmp(content, data + 4, length) != 0)) std::abort();
  const bool inside = content >= buffer && content <= buffer + inputLength;
  // Content inside the buffer must fit in it; a new buffer carries a zero
  // after its length.
  if (inside && content + length > buffer + inputLength) std::abort();
  if (!inside && content[length] != 0) std::abort();
  volatile uint8_t sum = 0;
  for (uint32_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + content[i]);
  FreeLuaContent(content, buffer, inputLength);
  return 0;
}
