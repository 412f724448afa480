#pragma once
// One-call decoding of raw LZMA data (no container of its own) given its
// five property bytes, as the "$CFH" and "#LE#" containers store it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::kernel {

constexpr uint32_t kLzmaPropertiesSize = 5;

// Decodes until the output is full or the data carry their end marker.
// length gets the bytes written. False when the properties or the data are
// damaged or the data end before the output is full. The dictionary taken
// is never larger than the output needs, so damaged properties can't make
// the decoder ask for gigabytes.
bool DecodeRawLzma(const uint8_t* properties, const uint8_t* body, uint32_t bodySize, uint8_t* out,
                   uint32_t capacity, uint32_t& length);

// How a raw LZMA body ends: with the end marker, or without one, where the
// reader stops at the unpacked size that its container's header declares.
enum class LzmaEnd { Marker, DeclaredSize };

// Encodes data as raw LZMA and appends the five property bytes, then the
// encoded body, to out. preset is the usual 0 (fast) to 9 (small); the
// dictionary is no larger than the data needs. False (out unchanged) when
// the encoder fails.
bool EncodeRawLzma(const uint8_t* data, size_t size, uint32_t preset, std::vector<uint8_t>& out,
                   LzmaEnd end = LzmaEnd::Marker);

}  // namespace orvix::kernel
