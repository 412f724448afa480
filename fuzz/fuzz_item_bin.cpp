// item.bin from outside: records read one after another as the item table
// reads them. Oracle: the records read encode back to exactly the bytes
// they came from, and the same input cut at byte k (k from the first two
// bytes) keeps exactly the records that ended at or before k.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/data/item_record.h"

namespace {

// The end offsets of the whole records at the start of the bytes.
std::vector<size_t> recordEnds(const uint8_t* data, size_t size, std::string* encoded) {
  std::vector<size_t> ends;
  size_t at = 0;
  while (at < size) {
    zephrin::ItemInfoClient info;
    size_t used = 0;
    if (cvdata::DecodeItemRecord(data + at, size - at, info, used) != cvdata::ItemRecordRead::Whole)
      break;
    if (encoded != nullptr && !cvdata::EncodeItemRecord(info, *encoded)) std::abort();
    at += used;
    ends.push_back(at);
  }
  return ends;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string encoded;
  const std::vector<size_t> ends = recordEnds(data, size, &encoded);
  const size_t readBytes = ends.empty() ? 0 : ends.back();
  if (encoded != std::string(reinterpret_cast<const char*>(data), readBytes)) std::abort();
  if (size < 2) return 0;
  const size_t k = (data[0] | (data[1] << 8)) % (size + 1);
  const std::vector<size_t> cut = recordEnds(data, k, nullptr);
  size_t expected = 0;
  while (expected < ends.size() && ends[expected] <= k) ++expected;
  if (cut.size() != expected) std::abort();
  return 0;
}
