#pragma once
// The 16-bit one's-complement checksum of files and records.
#include <cstddef>
#include <cstdint>

// Adds the data as little-endian 16-bit words (a last odd byte as 0..255) into
// a 32-bit sum, stores that raw sum in *rawSum when asked, folds the carries
// into the low 16 bits and returns the complement.
uint16_t CheckSum16(const void* data, size_t length, uint32_t* rawSum);
// The same sum of words without the 32-bit wrap: its low 32 bits are the
// raw sum. Sums of pieces that start at even offsets add up to the sum of
// the whole.
uint64_t CheckSum16Words(const void* data, size_t length);
// The checksum of a raw sum: the carries folded into 16 bits, complemented.
uint16_t CheckSum16Fold(uint32_t rawSum);
