#pragma once
// The setters' text rule and the bounded read of a fixed text field.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zephrin {

// Null text: false. n = min(length, room - 1); when the field already holds
// exactly those n characters, false; else copy, terminate, changed = 1, true.
bool setFieldText(char* field, size_t room, const char* text, uint8_t& changed);

// The field's text up to its first zero, or the whole field without one.
std::string fieldText(const char* field, size_t room);

// The value rule: equal, false; else store, changed = 1, true.
template <typename T>
bool setFieldValue(T& field, T value, uint8_t& changed) {
  if (field == value) return false;
  field = value;
  changed = 1;
  return true;
}

}  // namespace zephrin
