#include "orvix/kernel/vfs/file_verify.h"

#include <zlib.h>

#include <vector>

#include "platform/files.h"

namespace orvix::kernel {
namespace {
// Files the store checks are game data; the largest is far below this.
constexpr uint64_t kLargestVerifiedFile = 4ull * 1024 * 1024 * 1024 - 1;
}  // namespace

bool VerifyFile(const char* path, uint16_t checksum, uint32_t crc, uint32_t size) {
  std::vector<uint8_t> data;
  if (!platform::readWholeFile(path, data, kLargestVerifiedFile)) return false;
  uint32_t rawSum = 0;
  Checksum16(data.data(), data.size(), &rawSum);
  uLong actual = crc32(0L, Z_NULL, 0);
  // crc32 takes at most 4 GiB - 1 per call, which the size limit keeps.
  if (crc != 0) actual = crc32(actual, data.data(), static_cast<uInt>(data.size()));
  return VerifyFileSums(rawSum, static_cast<uint32_t>(actual), checksum, crc, size);
}

bool VerifyFileSums(uint32_t rawSum, uint32_t actualCrc, uint16_t checksum, uint32_t crc,
                    uint32_t size) {
  if (CheckSum16Fold(rawSum) != checksum) return false;
  if (crc != 0) return actualCrc == crc;
  return !(size >= 2 && rawSum == 0);
}

}  // namespace orvix::kernel
