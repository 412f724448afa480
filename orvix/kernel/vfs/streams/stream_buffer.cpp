/*
 * Reads and seeks in a block of bytes, keeping the position between 0 and the size.
 */
#include "orvix/kernel/vfs/stream_buffer.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {

uint32_t StreamBuffer::read(void* buffer, uint32_t count) {
  if (buffer == nullptr || count == 0 || position_ >= size_) return 0;
  // A request longer than the rest is refused whole and the position stays. Comparing with the
  // difference avoids an overflowing sum.
  if (count > size_ - position_) {
    LogError("[StreamBuffer::Read] read %d bytes, overflow.\r\n", static_cast<int>(count));
    return 0;
  }
  std::memcpy(buffer, data_ + position_, count);
  position_ += count;
  return count;
}

int32_t StreamBuffer::seek(int32_t offset, int32_t origin) {
  int64_t target = offset;
  if (origin == 2)
    target += size_;
  else if (origin != 0)
    target += position_;
  target = std::clamp<int64_t>(target, 0, size_);
  // The result is the distance moved, not the position: from 90 of 100, seeking 20 onward stops at
  // 100 and returns 10.
  const int64_t moved = target - static_cast<int64_t>(position_);
  position_ = static_cast<uint32_t>(target);
  return static_cast<int32_t>(moved);
}

}  // namespace orvix::kernel
