// The buff-list body of a character: a 32-bit record count and the
// records. No write may leave the 60 entries (ASan), the entries with a
// buff id must number `count`, at most 60, and every kept entry must equal
// the last input record for its index byte for byte.
#include <cstdint>
#include <cstring>

#include "client/characters/char_buffers.h"
#include "quiet_log.h"

using client::characters::CharBuffers;
using client::characters::kBuffEntryCount;
using client::characters::kBuffRecordSize;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  if (size < 4) return 0;
  uint32_t recordCount;
  std::memcpy(&recordCount, data, 4);
  const uint8_t* records = data + 4;
  const uint32_t length = static_cast<uint32_t>(size - 4);
  CharBuffers buffers;
  const uint32_t read = buffers.set(recordCount, records, length);
  const uint32_t readRecords = read / kBuffRecordSize;
  if (read % kBuffRecordSize != 0 || read > length || readRecords > recordCount) __builtin_trap();
  // The expected entries: the last record with a buff id for each index.
  const uint8_t* last[kBuffEntryCount] = {};
  for (uint32_t i = 0; i < readRecords; ++i) {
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
  return 0;
}
