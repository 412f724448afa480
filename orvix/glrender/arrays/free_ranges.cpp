// Taking and giving back parts of a buffer.
#include "arrays/free_ranges.h"

#include <algorithm>

namespace orvix::glrender {

namespace {

// Hands out parts of a buffer first-fit from a list of free ranges sorted by offset. Taking
// shortens or removes an entry; giving back finds the range's place by binary search, refuses
// overlaps and joins touching neighbours, so the list stays sorted with no two entries adjacent.
// Ends are computed in 64 bits so that offset plus length cannot wrap.
uint64_t endOf(const BufferRange& range) { return uint64_t{range.offset} + range.length; }

}  // namespace

void FreeRanges::reset(uint32_t size) {
  ranges_.clear();
  if (size != 0) ranges_.push_back({0, size});
}

BufferRange FreeRanges::take(uint32_t length) {
  for (auto it = ranges_.begin(); it != ranges_.end(); ++it) {
    if (it->length < length) continue;
    // From a free range {0, 200}, taking 136 leaves {136, 64}, but taking 137 would leave 63, so
    // all 200 go out. The caller must give back the returned length, not the requested one.
    if (it->length - length >= kMinRemainder) {
      const BufferRange handed{it->offset, length};
      it->offset += length;
      it->length -= length;
      return handed;
    }
    const BufferRange handed = *it;
    ranges_.erase(it);
    return handed;
  }
  return {0, 0};
}

bool FreeRanges::give(BufferRange range) {
  const uint64_t end = endOf(range);
  if (end > UINT32_MAX || range.length == 0) return false;
  auto next = std::lower_bound(
      ranges_.begin(), ranges_.end(), range,
      [](const BufferRange& a, const BufferRange& b) { return a.offset < b.offset; });
  const bool hasPrevious = next != ranges_.begin();
  auto previous = hasPrevious ? next - 1 : ranges_.end();
  // Giving back what is already free would hand it out twice later.
  if (hasPrevious && endOf(*previous) > range.offset) return false;
  if (next != ranges_.end() && next->offset < end) return false;
  const bool joinsPrevious = hasPrevious && endOf(*previous) == range.offset;
  const bool joinsNext = next != ranges_.end() && next->offset == end;
  if (joinsPrevious && joinsNext) {
    previous->length += range.length + next->length;
    // Erasing from a vector invalidates iterators only from the erased position on, so the entry
    // before it keeps its new length.
    ranges_.erase(next);
  } else if (joinsPrevious) {
    previous->length += range.length;
  } else if (joinsNext) {
    next->offset = range.offset;
    next->length += range.length;
  } else {
    ranges_.insert(next, range);
  }
  return true;
}

}  // namespace orvix::glrender
