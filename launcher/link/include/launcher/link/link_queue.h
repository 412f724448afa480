#pragma once
// The launcher's writer of display-mode entries into the block's queue,
// guarded by the header's lock word across the two processes. The writer
// keeps its own queue offset and count: the client can write the block, so
// nothing read back from it decides where the launcher writes.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "launcher/link/link_layout.h"

namespace launcher::link {

enum class QueuePost {
  kWritten,      // the entry is in the queue
  kOverflow,     // the 257th entry or later: counted, not written
  kLockTimeout,  // the lock word stayed taken for the whole wait
};

// How long the lock may be waited for, and the clock and pause of the wait
// (tests hand in their own; by default the monotonic tick and 1 ms).
struct QueueLockWait {
  uint32_t limitMs = 1000;
  std::function<uint32_t()> tick;
  std::function<void()> pause;
};

class LinkQueueWriter {
 public:
  // The writer of a block that FillLinkBlock filled with this queue offset.
  // block must stay mapped while the writer is used.
  LinkQueueWriter(uint8_t* block, size_t size, uint32_t queueOffset, QueueLockWait wait = {});

  // Takes the lock word (compare-exchange 0 to 1, a pause between tries),
  // stores count + 1 in the header, writes {1528, wparam, lparam} when the
  // count stays within 256, and frees the word. A lock that is not freed
  // within the limit gives kLockTimeout with an Error line.
  QueuePost post(uint32_t wparam, uint32_t lparam);

  uint32_t count() const { return count_; }

 private:
  bool takeLock();
  void freeLock();

  uint8_t* block_;
  size_t size_;
  uint32_t queueOffset_;
  uint32_t count_ = 0;
  QueueLockWait wait_;
};

}  // namespace launcher::link
