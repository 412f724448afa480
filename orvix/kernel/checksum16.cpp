// The 16-bit one's-complement checksum.
#include "orvix/kernel/checksum16.h"

uint16_t CheckSum16(const void* data, size_t length, uint32_t* rawSum) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t sum = 0;
  size_t i = 0;
  for (; i + 1 < length; i += 2) sum += static_cast<uint32_t>(bytes[i] | (bytes[i + 1] << 8));
  if (i < length) sum += bytes[i];
  if (rawSum) *rawSum = sum;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint16_t>(~sum);
}
