/*
 * Collects bytes in a zero-filled block that grows on demand up to a fixed limit.
 */
#include "zephrin/lua_msg_buffer.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"

// Capping the limit at INT32_MAX lets used_ hold any accepted size.
LuaMsgBuffer::LuaMsgBuffer(int32_t growStep, uint32_t limit)
    : grow_step_(std::max<int32_t>(growStep, 0)), limit_(std::min<uint32_t>(limit, INT32_MAX)) {
  block_.assign(std::min<uint32_t>(static_cast<uint32_t>(grow_step_), limit_), 0);
}

void LuaMsgBuffer::clear() {
  std::fill(block_.begin(), block_.end(), 0);
  used_ = 0;
}

// A refused append leaves the contents as they were.
bool LuaMsgBuffer::append(const void* bytes, size_t n) {
  const uint64_t needed = static_cast<uint64_t>(used_) + n;
  if (needed > limit_) {
    orvix::kernel::LogError("[LuaMsgBuffer::append]: size(%lld) over limit(%u)! \r\n",
                            static_cast<long long>(needed), limit_);
    return false;
  }
  if (needed > block_.size()) {
    // Growing adds a spare step: needing 100 with a step of 64 gives 164, or the limit if lower.
    const uint64_t grown = std::min<uint64_t>(needed + static_cast<uint64_t>(grow_step_), limit_);
    block_.resize(grown, 0);
  }
  if (n > 0) std::memcpy(block_.data() + used_, bytes, n);
  used_ = static_cast<int32_t>(needed);
  return true;
}
