// The 16-bit one's-complement checksum.
#include "orvix/kernel/checksum16.h"

#include <algorithm>
#include <cstring>

namespace {
// Eight bytes at a time: the four words add up in two 32-bit lanes, each
// taking at most 2 * 65535 per step, emptied before they can carry.
constexpr uint64_t kLowWords = 0x0000FFFF0000FFFFull;
constexpr size_t kStepsPerLaneSum = 16384;
}  // namespace

uint64_t CheckSum16Words(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint64_t sum = 0;
  size_t i = 0;
  while (length - i >= 8) {
    const size_t steps = std::min((length - i) / 8, kStepsPerLaneSum);
    uint64_t lanes = 0;
    for (size_t step = 0; step < steps; ++step, i += 8) {
      uint64_t eight;
      std::memcpy(&eight, bytes + i, sizeof eight);
      lanes += (eight & kLowWords) + ((eight >> 16) & kLowWords);
    }
    sum += (lanes & 0xFFFFFFFFu) + (lanes >> 32);
  }
  for (; i + 1 < length; i += 2) {
    uint16_t word;  // the words are little-endian, as is every host we build for
    std::memcpy(&word, bytes + i, sizeof word);
    sum += word;
  }
  if (i < length) sum += bytes[i];
  return sum;
}

uint16_t CheckSum16Fold(uint32_t rawSum) {
  while (rawSum >> 16) rawSum = (rawSum & 0xFFFF) + (rawSum >> 16);
  return static_cast<uint16_t>(~rawSum);
}

uint16_t CheckSum16(const void* data, size_t length, uint32_t* rawSum) {
  const auto sum = static_cast<uint32_t>(length == 0 ? 0 : CheckSum16Words(data, length));
  if (rawSum) *rawSum = sum;
  return CheckSum16Fold(sum);
}
