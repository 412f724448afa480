#pragma once
// One-call decoding of raw LZMA data (no container of its own) given its
// five property bytes, as the "$CFH" and "#LE#" containers store it.
#include <cstdint>

namespace orvix::kernel {

constexpr uint32_t kLzmaPropertiesSize = 5;

// Decodes until the output is full or the data carry their end marker.
// length gets the bytes written. False when the properties or the data are
// damaged or the data end before the output is full. The dictionary taken
// is never larger than the output needs, so damaged properties can't make
// the decoder ask for gigabytes.
bool DecodeRawLzma(const uint8_t* properties, const uint8_t* body, uint32_t bodySize, uint8_t* out,
                   uint32_t capacity, uint32_t& length);

}  // namespace orvix::kernel
