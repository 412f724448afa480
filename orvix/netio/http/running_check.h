#pragma once
// The checks of a whole-file download gathered while its segments arrive,
// so that the file need not be read back: per segment the CRC-32 and the
// 16-bit checksum's sum over its run of consecutive bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::netio {

struct RunningCheck {
  uint64_t start = 0;   // file offset of the first byte
  uint64_t next = 0;    // the offset the next byte must have
  uint32_t crc = 0;     // CRC-32 of the bytes so far
  uint64_t sum = 0;     // the checksum's words; a run from an odd offset counts its bytes shifted
  bool broken = false;  // a chunk came out of order: the file must be read back

  // Starts over at offset (a segment run again from its start).
  void restart(uint64_t offset);
  // Adds the bytes written at offset.
  void add(uint64_t offset, const char* data, size_t size);
};

// The whole file's raw sum and CRC-32 from its segments' checks in order;
// false when one is broken or they leave a gap before size.
bool CombineRunningChecks(const std::vector<RunningCheck>& parts, uint64_t size, uint32_t& rawSum,
                          uint32_t& crc);

}  // namespace orvix::netio
