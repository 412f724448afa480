#pragma once
// The slot of an address in a small table of 2^bits slots, spread by a
// multiplicative hash so that neighbouring texts (literals packed side by
// side) land apart.
#include <cstddef>
#include <cstdint>

namespace cvdata {

inline size_t AddressSlot(const void* address, unsigned bits) {
  const uint64_t value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address));
  return static_cast<size_t>((value * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

}  // namespace cvdata
