#pragma once
// Inflation of a whole zlib stream held in memory into a buffer of known
// size: pack entries, "$CFH" containers and packed script files.
#include <cstddef>
#include <cstdint>

namespace orvix::kernel {

// True when the stream ends and its output fits in capacity bytes; length
// then receives the output's size. Bytes after the stream's end are ignored.
// Accepts and refuses exactly what zlib's uncompress does: the fast inflater
// answers, and a stream it refuses is handed to zlib, whose answer stands.
// out may be null when capacity is 0.
bool InflateWhole(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity, size_t& length);

// The fast inflater alone, without zlib's second opinion on a refusal, and
// zlib's uncompress alone: the two that the fuzz targets compare.
bool InflateWholeFast(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity,
                      size_t& length);
bool InflateWholeWithZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t capacity,
                          size_t& length);

}  // namespace orvix::kernel
