/*
 * Turns a file or a memory block that may be wrapped in a "$CFH" container into plain bytes, with
 * CR LF optionally folded to LF. CfhLoadFile reads the whole file through CfhReadFile, hands the
 * buffer to CfhDecode and frees whichever buffer is not the result. Input without the container
 * header passes through as it is, so the result can be the input buffer itself. Buffers come from
 * malloc here, and CfhFree gives them back.
 */
#include "orvix/kernel/vfs/cfh_container.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/raw_lzma.h"
#include "orvix/kernel/whole_inflate.h"
#include "platform/files.h"
#include "vfs/packs/packed_bytes.h"

namespace orvix::kernel {
namespace {

constexpr uint32_t kPlainHeaderSize = 12;  // methods 0 and 1
constexpr uint32_t kLongHeaderSize = 14;   // methods 2 and up: 2 reserved bytes
using packed::readU32;

// A buffer of size + 2 bytes whose last two are zero; null when out of memory.
uint8_t* allocateResult(uint32_t size) {
  auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + 2));
  // The index size + 1 is computed in 32 bits, so size must stay below UINT32_MAX; the limit in
  // CfhReadFile keeps to that.
  if (buffer != nullptr) buffer[size] = buffer[size + 1] = 0;
  return buffer;
}

bool inflateBody(const uint8_t* body, uint32_t bodySize, uint8_t* out, uint32_t capacity,
                 uint32_t& length) {
  size_t outLength = 0;
  if (!InflateWhole(body, bodySize, out, capacity, outLength)) return false;
  length = static_cast<uint32_t>(outLength);
  return true;
}

// CR LF to LF in place; a single pass that gives the same text as moving the
// rest down at each pair. Returns the new length.
uint32_t convertLineEnds(uint8_t* data, uint32_t length) {
  uint32_t write = 0;
  for (uint32_t read = 0; read < length; ++read) {
    // Only a CR directly before an LF is dropped: "a\r\r\nb" (5 bytes) becomes "a\r\nb" (4 bytes),
    // and a lone or final CR stays.
    if (data[read] == '\r' && read + 1 < length && data[read + 1] == '\n') continue;
    data[write++] = data[read];
  }
  if (write < length) data[write] = 0;
  return write;
}

}  // namespace

// A failure returns 0 and leaves *result untouched, while a container that declares 0 bytes also
// returns 0 but sets *result to an allocated buffer. Callers that must tell the two apart preset
// *result to null, as CfhLoadFile does. The input is never freed here, and with text set it is
// changed in place when it has no container.
uint32_t CfhDecode(uint8_t* input, uint32_t inputSize, bool text, uint8_t** result) {
  if (result == nullptr || (input == nullptr && inputSize != 0)) {
    LogError("[CfhDecode]no input or no place for the result\r\n");
    return 0;
  }
  uint8_t* output = input;
  uint32_t length = inputSize;
  if (inputSize > kPlainHeaderSize && std::memcmp(input, "$CFH", 4) == 0) {
    const uint32_t method = readU32(input + 4);
    const uint32_t unpackedSize = readU32(input + 8);
    // Method 0 has its data at offset 12; method 1 has LZMA properties at 12 and method 2 at 14,
    // with the data right behind them.
    const uint32_t headerSize = method >= 2 ? kLongHeaderSize : kPlainHeaderSize;
    const uint32_t dataStart = headerSize + (method >= 1 ? kLzmaPropertiesSize : 0);
    if (inputSize < dataStart) {
      LogError("[CfhDecode]container of %u bytes is shorter than its header (%u bytes)\r\n",
               inputSize, dataStart);
      return 0;
    }
    const uint32_t bodySize = inputSize - dataStart;
    // Checked before allocating, since the declared size comes from the file.
    if (unpackedSize > kCfhMaxUnpackedSize ||
        (method == 0 && !packed::zlibSizePossible(bodySize, unpackedSize))) {
      LogError("[CfhDecode]unpacked size %u refused for %u packed bytes\r\n", unpackedSize,
               bodySize);
      return 0;
    }
    output = allocateResult(unpackedSize);
    if (output == nullptr) {
      LogError("[CfhDecode]out of memory for %u bytes\r\n", unpackedSize);
      return 0;
    }
    length = 0;
    if (unpackedSize != 0) {
      const bool decoded =
          method == 0 ? inflateBody(input + dataStart, bodySize, output, unpackedSize, length)
                      : DecodeRawLzma(input + headerSize, input + dataStart, bodySize, output,
                                      unpackedSize, length);
      if (!decoded) {
        std::free(output);
        LogError("[CfhDecode]method %u data damaged, can't unpack\r\n", method);
        return 0;
      }
      // Data that end before the declared size still read as terminated text.
      output[length] = 0;
    }
  }
  if (text && length > 1) length = convertLineEnds(output, length);
  *result = output;
  return length;
}

// opened separates a file that can't be opened, which logs nothing here, from one that fails
// later. On success the caller owns *raw, which is non-null even for an empty file.
bool CfhReadFile(const char* path, uint8_t** raw, uint32_t& size, bool& opened) {
  *raw = nullptr;
  size = 0;
  platform::File file;
  opened = file.open(path, "rb");
  if (!opened) return false;
  const int64_t length = file.size();
  // A container holds a u32 length, and the read buffer needs two more bytes.
  if (length < 0 || static_cast<uint64_t>(length) > UINT32_MAX - 2u) {
    LogError("[CfhLoadFile]%s: size can't be read or is too large\r\n", path);
    return false;
  }
  const auto fileSize = static_cast<uint32_t>(length);
  uint8_t* bytes = allocateResult(fileSize);
  if (bytes == nullptr) {
    LogError("[CfhLoadFile]%s: out of memory for %u bytes\r\n", path, fileSize);
    return false;
  }
  if (fileSize != 0 && file.readAt(0, bytes, fileSize) != fileSize) {
    LogError("[CfhLoadFile]%s: read failed\r\n", path);
    std::free(bytes);
    return false;
  }
  *raw = bytes;
  size = fileSize;
  return true;
}

uint32_t CfhLoadFile(const char* path, bool text, uint8_t** result) {
  if (result == nullptr) return 0;
  *result = nullptr;
  uint8_t* raw = nullptr;
  uint32_t fileSize = 0;
  bool opened = false;
  if (!CfhReadFile(path, &raw, fileSize, opened)) return 0;
  uint8_t* decoded = nullptr;
  const uint32_t length = CfhDecode(raw, fileSize, text, &decoded);
  // Equal pointers mean the raw buffer is itself the result and must live on; after a failed
  // decode decoded is null, so raw is freed.
  if (decoded != raw) std::free(raw);
  *result = decoded;
  return length;
}

void CfhFree(uint8_t* buffer) { std::free(buffer); }

}  // namespace orvix::kernel
