#pragma once
// The check the ".bin" table targets share: records read one after another
// from the start of the bytes, as the tables read them. The records read
// encode back to exactly the bytes they came from, and the bytes cut at k
// (from the first two input bytes) keep exactly the records that ended at
// or before k.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Decode(data, size, record, used) -> true for a whole record;
// Encode(record, out) -> false when the record cannot be written.
template <class Record, class Decode, class Encode>
std::vector<size_t> RecordEnds(const uint8_t* data, size_t size, Decode decode, Encode encode,
                               std::string* encoded) {
  std::vector<size_t> ends;
  size_t at = 0;
  while (at < size) {
    Record record;
    size_t used = 0;
    if (!decode(data + at, size - at, record, used)) break;
    if (encoded != nullptr && !encode(record, *encoded)) std::abort();
    at += used;
    ends.push_back(at);
  }
  return ends;
}

template <class Record, class Decode, class Encode>
void CheckRecordStream(const uint8_t* data, size_t size, Decode decode, Encode encode) {
  std::string encoded;
  const std::vector<size_t> ends = RecordEnds<Record>(data, size, decode, encode, &encoded);
  const size_t readBytes = ends.empty() ? 0 : ends.back();
  if (encoded != std::string(reinterpret_cast<const char*>(data), readBytes)) std::abort();
  if (size < 2) return;
  const size_t k = (data[0] | (data[1] << 8)) % (size + 1);
  size_t expected = 0;
  while (expected < ends.size() && ends[expected] <= k) ++expected;
  if (RecordEnds<Record>(data, k, decode, encode, nullptr).size() != expected) std::abort();
}
