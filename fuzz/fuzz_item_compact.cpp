// Received compact items: the bytes as a compact item (absolute and
// relative time), as a sale entry, as a stall entry and as the word array
// of a script table. Whatever decodes is
// encoded again; that encoding must decode to the same length and encode to
// the very same bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zephrin/item.h"
#include "zephrin/item_script.h"

namespace {

constexpr uint32_t kNow = 1000000;

void checkRoundTrip(const zephrin::Item& item, bool relative) {
  zephrin::CompactItem first;
  const int32_t length = item.encode(first, relative, kNow);
  if (length < 13 || length > static_cast<int32_t>(zephrin::kCompactItemMax)) __builtin_trap();
  zephrin::Item again;
  if (again.decode(first.data(), length, relative, kNow) != length) __builtin_trap();
  zephrin::CompactItem second;
  if (again.encode(second, relative, kNow) != length) __builtin_trap();
  if (std::memcmp(first.data(), second.data(), static_cast<size_t>(length)) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const int32_t length = static_cast<int32_t>(size);
  for (bool relative : {false, true}) {
    zephrin::Item item;
    const int32_t read = item.decode(data, length, relative, kNow);
    if (read < 0 || read > length) __builtin_trap();
    if (read > 0) checkRoundTrip(item, relative);
  }
  zephrin::Item entry;
  uint32_t extra = 0;
  uint8_t position = 0;
  const int32_t sale = entry.decodeSaleEntry(data, length, extra);
  if (sale < 0 || sale > length) __builtin_trap();
  const int32_t stall = entry.decodeStallEntry(data, length, extra, position);
  if (stall < 0 || stall > length || (stall > 0 && sale != stall - 1)) __builtin_trap();
  // A word array: the first byte gives the length field, the rest the words.
  if (size >= 1) {
    uint32_t words[24] = {};
    const size_t count = std::min<size_t>((size - 1) / 4, 24);
    std::memcpy(words, data + 1, count * 4);
    zephrin::Item item;
    const bool taken =
        zephrin::itemDecodeWords(item, words, count, static_cast<int8_t>(data[0]), false);
    if (taken != (count <= 19)) __builtin_trap();
  }
  return 0;
}
