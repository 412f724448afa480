// The queue of log-service messages.
#include <climits>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"
#include "zephrin/log_service.h"

namespace zephrin {

// Holds outgoing log messages in pooled blocks until a consumer takes them, oldest first. send
// copies a message into a block, queues the block's handle and raises the semaphore by one;
// takeFront copies the message out and gives the block back. The queue and the pool change
// together under lock_. takeFront does not touch the semaphore, so waiting on it is up to the
// consumer.
NetIOToLog::NetIOToLog() : semaphore_(q5Kernel_CreateSemaphore(0, LONG_MAX)) {}

NetIOToLog::~NetIOToLog() {
  if (semaphore_ != 0) q5Kernel_CloseHandle(semaphore_);
}

bool NetIOToLog::send(const void* bytes, uint32_t size) {
  if (size > kMaxMessageSize) {
    orvix::kernel::LogError("[NetIOToLog::send]:nSize is bigger than max buffer size!");
    // An oversized message is cut and still queued, so its tail is lost.
    size = kMaxMessageSize;
  }
  orvix::kernel::ScopedLock guard(lock_);
  Send_List* block = nullptr;
  const orvix::kernel::bxMPID handle = pool_.allocate(&block);
  // Without a free block the message is dropped, and the caller still gets true.
  if (block == nullptr) return true;
  block->size = size;
  std::memcpy(block->data, bytes, size);
  queue_.push_back(handle);
  // Raised after the push, so a consumer that wakes finds the handle queued.
  q5Kernel_ReleaseSemaphore(semaphore_, 1, nullptr);
  return true;
}

bool NetIOToLog::takeFront(std::vector<uint8_t>& message) {
  orvix::kernel::ScopedLock guard(lock_);
  if (queue_.empty()) return false;
  const orvix::kernel::bxMPID handle = queue_.front();
  queue_.pop_front();
  Send_List* block = pool_[handle];
  if (block == nullptr) return false;
  // The copy has to come before release, after which the block may be used again.
  message.assign(block->data, block->data + block->size);
  pool_.release(handle);
  return true;
}

uint32_t NetIOToLog::usedBlocks() {
  orvix::kernel::ScopedLock guard(lock_);
  return pool_.usedCount();
}

}  // namespace zephrin
