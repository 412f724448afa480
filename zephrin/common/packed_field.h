#pragma once
// Script properties of byte-packed records. A packed field may sit at any
// address, so no reference to it ever reaches the binding: the getter and
// setter copy the value. Fields narrower than 32 bits are shown as int.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zephrin {

template <class Record, class Field, size_t Offset>
struct PackedField {
  using Exposed = std::conditional_t<std::is_same_v<Field, bool>, bool,
                                     std::conditional_t<(sizeof(Field) < 4), int, Field>>;
  static Exposed get(const Record& record) {
    const char* at = reinterpret_cast<const char*>(&record) + Offset;
    if constexpr (std::is_same_v<Field, bool>) {
      // A flag byte from outside may hold any value: any non-zero is true.
      uint8_t byte;
      std::memcpy(&byte, at, 1);
      return byte != 0;
    } else {
      Field value;
      std::memcpy(&value, at, sizeof value);
      return static_cast<Exposed>(value);
    }
  }
  static void set(Record& record, Exposed value) {
    const Field stored = static_cast<Field>(value);
    std::memcpy(reinterpret_cast<char*>(&record) + Offset, &stored, sizeof stored);
  }
};

// Entry index of a packed array at a byte address, as a script gives it:
// compared unsigned, so a negative index is out of range. False (out
// untouched) beyond the end.
template <class T, size_t N>
bool packedEntry(const void* first, int index, T& out) {
  const auto at = static_cast<unsigned>(index);
  if (at >= N) return false;
  std::memcpy(&out, static_cast<const char*>(first) + at * sizeof(T), sizeof out);
  return true;
}

}  // namespace zephrin

#define ZEPHRIN_PACKED(Record, member) \
  ::zephrin::PackedField<Record, decltype(Record::member), offsetof(Record, member)>
// The getter and setter of a packed field's script property.
#define ZEPHRIN_GET(Record, member) &ZEPHRIN_PACKED(Record, member)::get
#define ZEPHRIN_SET(Record, member) &ZEPHRIN_PACKED(Record, member)::set
// Entry index of the packed array member of record into out (see
// packedEntry); the ..._OR_ZERO form gives the entry or zero.
#define ZEPHRIN_PACKED_ARRAY(record, member)                              \
  std::remove_extent_t<decltype(std::decay_t<decltype(record)>::member)>, \
      std::extent_v<decltype(std::decay_t<decltype(record)>::member)>
#define ZEPHRIN_PACKED_ADDRESS(record, member) \
  (reinterpret_cast<const char*>(&(record)) + offsetof(std::decay_t<decltype(record)>, member))
#define ZEPHRIN_PACKED_ENTRY(record, member, index, out)        \
  ::zephrin::packedEntry<ZEPHRIN_PACKED_ARRAY(record, member)>( \
      ZEPHRIN_PACKED_ADDRESS(record, member), index, out)
#define ZEPHRIN_PACKED_ENTRY_OR_ZERO(record, member, index)                         \
  [&] {                                                                             \
    std::remove_extent_t<decltype(std::decay_t<decltype(record)>::member)> value{}; \
    ZEPHRIN_PACKED_ENTRY(record, member, index, value);                             \
    return value;                                                                   \
  }()
