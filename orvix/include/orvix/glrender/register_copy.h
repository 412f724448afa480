#pragma once
// Comparing and copying constant values and the inputs they were made from
// sixteen bytes (one float4 register) at a time. Bits, not values: -0
// differs from +0 and a NaN equals the same NaN, as memcmp answers.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace orvix::glrender {

namespace register_copy {
// Four 32-bit lanes, 16 bytes, no alignment asked: loads and stores go
// through memcpy.
typedef uint32_t Lanes __attribute__((vector_size(16)));

[[gnu::always_inline]] inline bool AnyBit(Lanes v) {
  uint64_t halves[2];
  std::memcpy(halves, &v, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}

[[gnu::always_inline]] inline Lanes Load(const void* from) {
  Lanes v;
  std::memcpy(&v, from, sizeof v);
  return v;
}
}  // namespace register_copy

// Copies `registers` float4 registers from `from` over `into` in one pass
// with the comparison; true when a bit of `into` changed. Equal bits
// written over equal bits change nothing a reader can see. The two runs are
// the same or do not overlap.
[[gnu::always_inline]] inline bool CopyRegistersChanged(float* into, const float* from,
                                                        size_t registers) {
  register_copy::Lanes differing = {0, 0, 0, 0};
#pragma GCC unroll 4
  for (size_t i = 0; i < registers; ++i) {
    const register_copy::Lanes now = register_copy::Load(from + i * 4);
    differing |= register_copy::Load(into + i * 4) ^ now;
    std::memcpy(into + i * 4, &now, sizeof now);
  }
  return register_copy::AnyBit(differing);
}

// One register given as four floats that may still sit in the processor's
// registers (or in stores not yet done): its lanes are made from them
// without reading the four back from memory as one.
[[gnu::always_inline]] inline register_copy::Lanes RegisterOf(float x, float y, float z, float w) {
  uint32_t bits[4];
  std::memcpy(&bits[0], &x, 4);
  std::memcpy(&bits[1], &y, 4);
  std::memcpy(&bits[2], &z, 4);
  std::memcpy(&bits[3], &w, 4);
  return register_copy::Lanes{bits[0], bits[1], bits[2], bits[3]};
}

// Copies one register over `into`; true when a bit of it changed.
[[gnu::always_inline]] inline bool CopyRegisterChanged(float* into, register_copy::Lanes now) {
  const register_copy::Lanes differing = register_copy::Load(into) ^ now;
  std::memcpy(into, &now, sizeof now);
  return register_copy::AnyBit(differing);
}

// Whether Size bytes at `now` differ from those at `kept`; when they do,
// they are copied over `kept`.
template <size_t Size>
[[gnu::always_inline]] inline bool TakeChanged(void* kept, const void* now) {
  const auto* a = static_cast<const unsigned char*>(kept);
  const auto* b = static_cast<const unsigned char*>(now);
  register_copy::Lanes differing = {0, 0, 0, 0};
  size_t at = 0;
#pragma GCC unroll 8
  for (; at + 16 <= Size; at += 16)
    differing |= register_copy::Load(a + at) ^ register_copy::Load(b + at);
  uint32_t tail = 0;
#pragma GCC unroll 4
  for (; at + 4 <= Size; at += 4) {
    uint32_t x = 0;
    uint32_t y = 0;
    std::memcpy(&x, a + at, 4);
    std::memcpy(&y, b + at, 4);
    tail |= x ^ y;
  }
  for (; at < Size; ++at) tail |= static_cast<uint32_t>(a[at] ^ b[at]);
  if (!register_copy::AnyBit(differing) && tail == 0) return false;
  std::memcpy(kept, now, Size);
  return true;
}

}  // namespace orvix::glrender
