#pragma once
// The oracle of a character's buff list after its records were read: the
// entries with a buff id number the list's count, at most 60, and each
// kept entry equals, byte for byte, the last record read with a buff id
// for its index byte; any other entry is empty. A failed check traps.
#include <cstdint>
#include <cstring>

#include "client/characters/char_buffers.h"

inline void checkBufferEntries(const client::characters::CharBuffers& buffers,
                               const uint8_t* records, uint64_t readRecords) {
  using client::characters::kBuffEntryCount;
  using client::characters::kBuffRecordSize;
  const uint8_t* last[kBuffEntryCount] = {};
  for (uint64_t i = 0; i < readRecords; ++i) {
    const uint8_t* one = records + i * kBuffRecordSize;
    int32_t id;
    std::memcpy(&id, one + 1, 4);
    if (id != 0 && one[0] < kBuffEntryCount) last[one[0]] = one;
  }
  uint32_t withId = 0;
  for (int index = 0; index < kBuffEntryCount; ++index) {
    const zephrin::LuaBufferData& entry = buffers.entries[index];
    if (entry._nID != 0) ++withId;
    if (last[index] == nullptr) {
      if (entry._nID != 0) __builtin_trap();
    } else if (std::memcmp(&entry, last[index], kBuffRecordSize) != 0) {
      __builtin_trap();
    }
  }
  if (withId != buffers.count || buffers.count > kBuffEntryCount) __builtin_trap();
}
