#pragma once
// Reading the fields of received bytes: each field's end is checked before
// it is read, and a field that runs past the end gives its failure line.
#include <cstdint>

#include <algorithm>

#include "zephrin/table_codec_state.h"

namespace zephrin::codec {

// Moves position past n bytes; false when they run past the span. field
// points at the bytes taken.
inline bool take(int32_t& position, uint32_t n, ByteSpan bytes, const uint8_t*& field) {
  if (position < 0 || position > bytes.size) return false;
  const int64_t end = static_cast<int64_t>(position) + n;
  field = bytes.data + position;
  position = static_cast<int32_t>(std::min<int64_t>(end, INT32_MAX));
  return end <= bytes.size;
}

// The fields of a table encoding, named in the failure lines.
enum class Field {
  Count,
  Type,
  Boolean,
  Number,
  StringLength,
  String,
  ClassNameLength,
  ClassName,
  DataLength,
  Data
};

// Logs the failure line of field i of the element list; false.
bool fieldFailed(Field kind, int32_t position, ByteSpan bytes, int i);

// take() for field i of the element list; logs the field's failure line.
inline bool takeField(Field kind, int32_t& position, uint32_t n, ByteSpan bytes,
                      const uint8_t*& field, int i) {
  if (take(position, n, bytes, field)) [[likely]]
    return true;
  return fieldFailed(kind, position, bytes, i);
}

}  // namespace zephrin::codec
