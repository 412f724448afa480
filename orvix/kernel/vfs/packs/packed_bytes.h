#pragma once
// Little-endian reads of packed data and the bound on zlib's packing ratio,
// shared by the container and pack readers.
#include <cstdint>

namespace orvix::kernel::packed {

inline uint32_t readU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

inline uint64_t readU64(const uint8_t* at) {
  return static_cast<uint64_t>(readU32(at)) | static_cast<uint64_t>(readU32(at + 4)) << 32;
}

// zlib never packs better than about 1032 to 1; a size claimed beyond that
// for a stream of the given length is damage, refused before memory is taken.
inline bool zlibSizePossible(uint64_t packed, uint64_t unpacked) {
  return unpacked <= packed * 1032 + 64;
}

}  // namespace orvix::kernel::packed
