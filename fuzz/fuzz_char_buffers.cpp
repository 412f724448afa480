// The buff-list body of a character: a 32-bit record count and the
// records. No write may leave the 60 entries (ASan), the entries with a
// buff id must number `count`, at most 60, and every kept entry must equal
// the last input record for its index byte for byte.
#include <cstdint>
#include <cstring>

#include "buffer_list_oracle.h"
#include "client/characters/char_buffers.h"
#include "quiet_log.h"

using client::characters::CharBuffers;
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
  checkBufferEntries(buffers, records, readRecords);
  return 0;
}
