#pragma once
// Checks of a fetched file against what the remote store's list or the
// download's facts say of it.
#include <cstddef>
#include <cstdint>

#include "orvix/kernel/checksum16.h"

namespace orvix::kernel {

// The kernel's 16-bit checksum (CheckSum16); rawSum, when given, receives
// the 32-bit sum before folding.
inline uint16_t Checksum16(const uint8_t* data, size_t length, uint32_t* rawSum = nullptr) {
  return ::CheckSum16(data, length, rawSum);
}

// True when the file at path has the checksum and, when crc is not 0, the
// CRC-32. Without a CRC a file of 2 bytes or more whose raw sum is 0 (all
// zero bytes) fails. Files that can't be read fail.
bool VerifyFile(const char* path, uint16_t checksum, uint32_t crc, uint32_t size);
// The same rules for a file whose raw sum and CRC-32 (actualCrc) were
// taken as it was written.
bool VerifyFileSums(uint32_t rawSum, uint32_t actualCrc, uint16_t checksum, uint32_t crc,
                    uint32_t size);

}  // namespace orvix::kernel
