#pragma once
// The 64-bit identifier of entities and pooled objects: two 32-bit words.
// Scripts see the first word as "_Key" and the second as "_Index"; read as one
// unsigned 64-bit number the second word is the high half, so ordering by the
// second word and then the first is the order of the 64-bit values.
#include <compare>
#include <cstdint>

namespace orvix::kernel {

struct bxMPID {
  uint32_t key = 0;    // first word ("_Key")
  uint32_t index = 0;  // second word ("_Index"), the high half

  // Spelled out so that bxMPID(key, index) also works where a template
  // constructs its arguments with parentheses (script bindings).
  constexpr bxMPID() = default;
  constexpr bxMPID(uint32_t key_word, uint32_t index_word) : key(key_word), index(index_word) {}

  constexpr uint64_t value() const { return (static_cast<uint64_t>(index) << 32) | key; }
  static constexpr bxMPID fromValue(uint64_t v) {
    return bxMPID{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)};
  }

  friend constexpr bool operator==(const bxMPID& a, const bxMPID& b) {
    return a.key == b.key && a.index == b.index;
  }
  friend constexpr std::strong_ordering operator<=>(const bxMPID& a, const bxMPID& b) {
    return a.value() <=> b.value();
  }
};

}  // namespace orvix::kernel
