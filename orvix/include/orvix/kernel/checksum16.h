#pragma once
// The 16-bit one's-complement checksum of files and records.
#include <cstddef>
#include <cstdint>

// Adds the data as little-endian 16-bit words (a last odd byte as 0..255) into
// a 32-bit sum, stores that raw sum in *rawSum when asked, folds the carries
// into the low 16 bits and returns the complement.
uint16_t CheckSum16(const void* data, size_t length, uint32_t* rawSum);
