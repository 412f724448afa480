// Unpacks "$CFH" containers, plain and in text mode. The first byte chooses
// the input: the bytes as they come, or a valid zlib or LZMA container (LZMA
// with or without its end marker) made from the rest and then damaged at a
// chosen byte, so that the decoders' inner paths see damaged streams too. A
// container left undamaged must unpack to exactly the bytes it was made of.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/cfh_container.h"
#include "orvix/kernel/vfs/raw_lzma.h"
#include "quiet_log.h"

using namespace orvix::kernel;

namespace {

void putU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

bool appendZlib(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  uLongf length = compressBound(static_cast<uLong>(size));
  std::vector<uint8_t> packed(length);
  if (compress(packed.data(), &length, data, static_cast<uLong>(size)) != Z_OK) return false;
  out.insert(out.end(), packed.begin(), packed.begin() + static_cast<long>(length));
  return true;
}

// mode 1: zlib, 2: LZMA method 1, 3: LZMA method 2; LZMA data end without
// their marker when end says so. Then byte at[0] of the container is xored
// with at[1] and the declared size moved by at[2] - 128.
bool makeContainer(uint8_t mode, LzmaEnd end, const uint8_t* at, const uint8_t* payload,
                   size_t size, std::vector<uint8_t>& out) {
  const uint32_t method = mode == 1 ? 0 : mode == 2 ? 1 : 2;
  out.assign({'$', 'C', 'F', 'H'});
  putU32(out, method);
  putU32(out, static_cast<uint32_t>(size) + static_cast<uint32_t>(at[2]) - 128u);
  if (method >= 2) out.insert(out.end(), {0, 0});
  const bool made =
      method == 0 ? appendZlib(payload, size, out) : EncodeRawLzma(payload, size, 1, out, end);
  if (!made) return false;
  if (at[1] != 0) out[4 + at[0] % (out.size() - 4)] ^= at[1];
  return true;
}

// An undamaged container gives back its payload.
void checkRoundTrip(std::vector<uint8_t> container, const uint8_t* payload, size_t size) {
  uint8_t* result = nullptr;
  const uint32_t length =
      CfhDecode(container.data(), static_cast<uint32_t>(container.size()), false, &result);
  if (result == nullptr || result == container.data() || length != size ||
      (size != 0 && std::memcmp(result, payload, size) != 0))
    __builtin_trap();
  CfhFree(result);
}

void decodeBoth(const uint8_t* data, size_t size) {
  for (bool text : {false, true}) {
    // An exact-size copy, so reading past the input shows up.
    auto* input = static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
    if (size != 0) std::memcpy(input, data, size);
    uint8_t* result = nullptr;
    const uint32_t length = CfhDecode(input, static_cast<uint32_t>(size), text, &result);
    if (result != nullptr && result != input) {
      // A new buffer holds length bytes and a zero behind them.
      if (result[length] != 0 && !text) __builtin_trap();
      CfhFree(result);
    } else if (result == input && length > size) {
      __builtin_trap();
    }
    std::free(input);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) return 0;
  const uint8_t mode = data[0] % 4;
  if (mode == 0 || size < 4) {
    decodeBoth(data + 1, size - 1);
    return 0;
  }
  const LzmaEnd end = (data[0] & 4) != 0 ? LzmaEnd::DeclaredSize : LzmaEnd::Marker;
  const uint8_t* at = data + 1;
  std::vector<uint8_t> container;
  if (!makeContainer(mode, end, at, data + 4, size - 4, container)) return 0;
  const bool damaged = at[1] != 0 || at[2] != 128;
  if (!damaged) checkRoundTrip(container, data + 4, size - 4);
  decodeBoth(container.data(), container.size());
  return 0;
}
