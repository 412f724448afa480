#pragma once
// Helpers shared by the value types: component access by index that never
// leaves the value, and bit-for-bit comparison.
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace orvix::math {

// Below this length an axis or a vector counts as having no direction.
inline constexpr float kMinimumLength = 0.00001f;

// True when length is a usable length for dividing by: at least
// kMinimumLength, and not NaN.
inline bool HasDirection(float length) { return length >= kMinimumLength; }

// Component number index of value; 0 for an index outside the components.
template <typename Value, typename Component, std::size_t Count>
Component ReadComponent(const Value& value, Component Value::*const (&members)[Count], int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Count) return Component{};
  return value.*members[index];
}

// Writes component number index of value; nothing for an index outside them.
template <typename Value, typename Component, std::size_t Count>
void WriteComponent(Value& value, Component Value::*const (&members)[Count], int index,
                    Component component) {
  if (index < 0 || static_cast<std::size_t>(index) >= Count) return;
  value.*members[index] = component;
}

// Element (row, col) of a square matrix stored row after row; 0 outside it.
template <std::size_t Size>
float ReadElement(const float (&elements)[Size * Size], int row, int col) {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= Size ||
      static_cast<std::size_t>(col) >= Size)
    return 0.0f;
  return elements[row * Size + col];
}

template <std::size_t Size>
void WriteElement(float (&elements)[Size * Size], int row, int col, float value) {
  if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= Size ||
      static_cast<std::size_t>(col) >= Size)
    return;
  elements[row * Size + col] = value;
}

// Equality of the stored bits, so 0.0 and -0.0 differ and a NaN equals the
// same NaN. The value types are padding-free, which keeps this exact.
template <typename Value>
bool SameBits(const Value& a, const Value& b) {
  static_assert(std::is_standard_layout_v<Value> && std::is_trivially_copyable_v<Value>);
  return std::memcmp(&a, &b, sizeof(Value)) == 0;
}

}  // namespace orvix::math
