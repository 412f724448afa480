#pragma once
// The sorted insert both profession blocks use: a fixed array of records
// kept in key order, found by bisection.
#include <cstdint>

namespace client::dialogs {

// Puts `record` into `records[0..count)` at its place by `before(a, b)`
// (a sorts before b); a record with the same key (`same`) is replaced, or
// left when `keepExisting`. Answers the index written, or -1 when nothing
// is (kept, or the block is full).
template <typename Record, typename Same, typename Before>
int32_t SortedInsert(Record* records, int32_t& count, int32_t capacity, const Record& record,
                     bool keepExisting, Same same, Before before) {
  if (count == 0) {
    records[0] = record;
    count = 1;
    return 0;
  }
  int32_t low = 0;
  int32_t high = count - 1;
  int32_t middle = 0;
  while (low <= high) {
    middle = (low + high) / 2;
    Record& probe = records[middle];
    if (same(probe, record)) {
      if (keepExisting) return -1;
      probe = record;
      return middle;
    }
    if (before(record, probe))
      high = middle - 1;
    else
      low = middle + 1;
  }
  if (count >= capacity) return -1;
  const int32_t at = before(record, records[middle]) ? middle : middle + 1;
  for (int32_t i = count; i > at; --i) records[i] = records[i - 1];
  records[at] = record;
  ++count;
  return at;
}

}  // namespace client::dialogs
