// Little-endian words of the shared block and the room its contents need.
#include "launcher/link/link_layout.h"

namespace launcher::link {

uint32_t LoadWord(const uint8_t* at) {
  // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would be
  // shifted into the sign bit. Bytes F8 05 00 00 give 1528.
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

void StoreWord(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
  at[2] = static_cast<uint8_t>(value >> 16);
  at[3] = static_cast<uint8_t>(value >> 24);
}

size_t RequiredBlockBytes(const LinkStrings& strings) {
  // Empty strings need 44 + 3 + 3072 = 3119 bytes, which leaves 62,417 characters for the three
  // strings in a block of 65,536.
  return kHeaderSize + strings.launchParameters.size() + 1 + strings.cacheFolder.size() + 1 +
         strings.downloadUrls.size() + 1 + kQueueCapacity * kQueueEntrySize;
}

}  // namespace launcher::link
