#include "running_check.h"

#include <libdeflate.h>
#include <zlib.h>

#include "orvix/kernel/checksum16.h"

namespace orvix::netio {

void RunningCheck::restart(uint64_t offset) {
  start = next = offset;
  crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
  sum = 0;
  broken = false;
}

void RunningCheck::add(uint64_t offset, const char* data, size_t size) {
  if (offset != next) broken = true;
  if (broken || size == 0) return;
  crc = libdeflate_crc32(crc, data, size);
  next += size;
  // A byte at an odd file offset is the high half of its word.
  if (offset % 2 != 0) {
    sum += static_cast<uint64_t>(static_cast<uint8_t>(*data)) << 8;
    data += 1;
    size -= 1;
  }
  sum += CheckSum16Words(data, size);
}

bool CombineRunningChecks(const std::vector<RunningCheck>& parts, uint64_t size, uint32_t& rawSum,
                          uint32_t& crc) {
  uint64_t covered = 0;
  uint64_t sum = 0;
  uLong whole = crc32(0L, Z_NULL, 0);
  for (const RunningCheck& part : parts) {
    if (part.broken || part.start != covered) return false;
    const uint64_t length = part.next - part.start;
    whole = crc32_combine64(whole, part.crc, static_cast<z_off64_t>(length));
    sum += part.sum;
    covered = part.next;
  }
  if (covered != size) return false;
  rawSum = static_cast<uint32_t>(sum);
  crc = static_cast<uint32_t>(whole);
  return true;
}

}  // namespace orvix::netio
