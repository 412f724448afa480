// The launcher's queue writer under the block's lock word.
#include "launcher/link/link_queue.h"

#include <atomic>

#include "orvix/kernel/logger.h"
#include "platform/clock.h"

namespace launcher::link {

namespace {

std::atomic_ref<uint32_t> lockWord(uint8_t* block) {
  // The block is mapped at a page boundary, so the word at offset 0 is
  // aligned; the lock is the only word both processes change after filling.
  return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>(block + kLockWordOffset));
}

}  // namespace

LinkQueueWriter::LinkQueueWriter(uint8_t* block, size_t size, uint32_t queueOffset,
                                 QueueLockWait wait)
    : block_(block), size_(size), queueOffset_(queueOffset), wait_(std::move(wait)) {
  if (!wait_.tick) wait_.tick = platform::monotonicMilliseconds;
  if (!wait_.pause) wait_.pause = [] { platform::sleepMilliseconds(1); };
}

bool LinkQueueWriter::takeLock() {
  const uint32_t start = wait_.tick();
  for (;;) {
    uint32_t expected = 0;
    if (lockWord(block_).compare_exchange_strong(expected, 1, std::memory_order_acquire))
      return true;
    if (wait_.tick() - start >= wait_.limitMs) return false;
    wait_.pause();
  }
}

void LinkQueueWriter::freeLock() { lockWord(block_).exchange(0, std::memory_order_release); }

QueuePost LinkQueueWriter::post(uint32_t wparam, uint32_t lparam) {
  if (!takeLock()) {
    orvix::kernel::LogError("[PostToGame] the queue's lock word stayed taken for %u ms.\r\n",
                            wait_.limitMs);
    return QueuePost::kLockTimeout;
  }
  const uint32_t index = count_;
  count_ = index + 1;
  StoreWord(block_ + kQueueCountOffset, count_);
  QueuePost result = QueuePost::kOverflow;
  const uint64_t at = uint64_t{queueOffset_} + uint64_t{kQueueEntrySize} * index;
  if (count_ <= kQueueCapacity && at + kQueueEntrySize <= size_) {
    StoreWord(block_ + at, kQueueTag);
    StoreWord(block_ + at + 4, wparam);
    StoreWord(block_ + at + 8, lparam);
    result = QueuePost::kWritten;
  }
  freeLock();
  return result;
}

}  // namespace launcher::link
