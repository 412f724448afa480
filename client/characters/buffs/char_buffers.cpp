// The buff list's setter.
#include "client/characters/char_buffers.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"

namespace client::characters {

// Replaces the whole list and returns the bytes read, counting empty and skipped records too.
uint32_t CharBuffers::set(uint32_t recordCount, const uint8_t* bytes, uint32_t length) {
  std::memset(entries, 0, sizeof entries);
  count = 0;
  evilPK = 0;
  // Integer division drops a trailing partial record, and null bytes count as no records.
  const uint32_t whole = bytes != nullptr ? length / kBuffRecordSize : 0;
  const uint32_t read = std::min(recordCount, whole);
  uint32_t skipped = 0;
  for (uint32_t i = 0; i < read; ++i) {
    zephrin::LuaBufferData record;
    std::memcpy(&record, bytes + i * kBuffRecordSize, kBuffRecordSize);
    if (record._nID == 0) continue;
    // The cast leaves no negative index (-1 becomes 255), so the upper bound is the only check.
    const uint8_t index = static_cast<uint8_t>(record._nIndex);
    if (index >= kBuffEntryCount) {
      ++skipped;
      continue;
    }
    entries[index] = record;
  }
  if (skipped > 0)
    orvix::kernel::LogInfo(
        "[CClientCharBase::setBuffers] %u buff records name no entry below %d\r\n", skipped,
        kBuffEntryCount);
  // Counted from the stored entries, so two records with one index, where the later wins, count
  // once.
  for (const zephrin::LuaBufferData& entry : entries) {
    if (entry._nID == 0) continue;
    ++count;
    if (entry._nID == kEvilPKBuffId) evilPK = 1;
  }
  return read * kBuffRecordSize;
}

bool CharBuffers::has(int32_t buffId) const {
  // Entries sit at their own index with gaps between, so the search can't stop at count.
  return std::any_of(
      std::begin(entries), std::end(entries),
      [buffId](const zephrin::LuaBufferData& entry) { return entry._nID == buffId; });
}

}  // namespace client::characters
