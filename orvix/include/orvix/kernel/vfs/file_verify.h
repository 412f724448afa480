#pragma once
// Checks of a fetched file against what the remote store's list says of it.
#include <cstddef>
#include <cstdint>

namespace orvix::kernel {

// The 16-bit one's-complement sum: little-endian 16-bit words (a last odd
// byte by itself) added into 32 bits, folded to 16 bits and complemented.
// rawSum, when given, receives the 32-bit sum before folding.
uint16_t Checksum16(const uint8_t* data, size_t length, uint32_t* rawSum = nullptr);

// True when the file at path has the checksum and, when crc is not 0, the
// CRC-32. Without a CRC a file of 2 bytes or more whose raw sum is 0 (all
// zero bytes) fails. Files that can't be read fail.
bool VerifyFile(const char* path, uint16_t checksum, uint32_t crc, uint32_t size);

}  // namespace orvix::kernel
