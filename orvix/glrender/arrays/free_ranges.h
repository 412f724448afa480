#pragma once
// The parts of one buffer that no array uses yet: {offset, length} pairs in
// the buffer's unit (bytes or indices), sorted by offset, never touching.
#include <cstdint>
#include <vector>

namespace orvix::glrender {

struct BufferRange {
  uint32_t offset = 0;
  uint32_t length = 0;
  bool operator==(const BufferRange&) const = default;
};

class FreeRanges {
 public:
  // A split that would leave less than this is not made: the whole range
  // goes out, so tiny fragments never enter the list.
  static constexpr uint32_t kMinRemainder = 64;

  // One range covering the whole buffer (none for size 0).
  void reset(uint32_t size);
  void clear() { ranges_.clear(); }
  // The first range long enough, cut from its front when the rest is at
  // least kMinRemainder, else whole; {0, 0} when none is long enough.
  BufferRange take(uint32_t length);
  // Puts a range back, merging with the neighbours it touches. A range whose
  // end does not fit in 32 bits, or that overlaps a free range, is refused
  // (false) and changes nothing.
  bool give(BufferRange range);
  const std::vector<BufferRange>& ranges() const { return ranges_; }

 private:
  std::vector<BufferRange> ranges_;
};

}  // namespace orvix::glrender
