// The received-message queue: a ring buffer of records under one lock.
#include "orvix/netio/ts_memory_queue.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "orvix/kernel/logger.h"

namespace orvix::netio {

using orvix::kernel::bxMPID;
using orvix::kernel::LogError;
using orvix::kernel::LogFatal;
using orvix::kernel::LogWarn;
using orvix::kernel::ScopedLock;

tsMemoryQueueEx::tsMemoryQueueEx(uint32_t capacity) { grow(capacity == 0 ? 1 : capacity); }

tsMemoryQueueEx::~tsMemoryQueueEx() {
  ScopedLock guard(*this);
  std::free(buffer_);
  buffer_ = nullptr;
}

void tsMemoryQueueEx::setLimit(uint32_t bytes) {
  ScopedLock guard(*this);
  limit_ = bytes;
}

bool tsMemoryQueueEx::isEmpty() {
  ScopedLock guard(*this);
  return writePos_ == readPos_;
}

// Makes room for bytes more (a write never fills the last free byte),
// growing by whole multiples of the capacity. False past the limit.
bool tsMemoryQueueEx::reserve(uint32_t bytes, bool pastLimit) {
  if (bytes < freeBytes_) return true;
  uint64_t add = capacity_;
  while (freeBytes_ + add <= bytes) {
    if (add + capacity_ > 0xFFFFFFFFull)
      LogFatal("[tsMemoryQueueEx::_write]<%p> can not alloc memory, the size too larget.\r\n",
               static_cast<void*>(this));
    add += capacity_;
  }
  if (capacity_ + add > limit_ && !pastLimit) {
    LogError(
        "[tsMemoryQueueEx::_write]<%p> queue full: %u bytes held, limit %u; record of %u "
        "bytes refused.\r\n",
        static_cast<void*>(this), capacity_ - freeBytes_, limit_, bytes);
    return false;
  }
  grow(static_cast<uint32_t>(capacity_ + add));
  return true;
}

void tsMemoryQueueEx::grow(uint32_t newCapacity) {
  if (capacity_ != 0)
    LogWarn("[tsMemoryQueueEx::grow]<%p> grow memory size %d to %d.\r\n", static_cast<void*>(this),
            static_cast<int>(capacity_), static_cast<int>(newCapacity));
  void* block = std::realloc(buffer_, newCapacity);
  if (!block)
    LogFatal("[Allocator::grow] can not allocate memory, size = %d.errno:%d\r\n",
             static_cast<int>(newCapacity), errno);
  buffer_ = static_cast<uint8_t*>(block);
  uint32_t growth = newCapacity - capacity_;
  if (readPos_ > writePos_) {
    // The held bytes run past the old end: move their tail to the new end.
    std::memmove(buffer_ + readPos_ + growth, buffer_ + readPos_, capacity_ - readPos_);
    readPos_ += growth;
  }
  freeBytes_ += growth;
  capacity_ = newCapacity;
}

// An empty record may come with a null pointer: nothing is copied.
void tsMemoryQueueEx::_write(const void* data, uint32_t size) {
  if (size == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t room = capacity_ - writePos_;
  if (room < size) {
    std::memcpy(buffer_ + writePos_, bytes, room);
    std::memcpy(buffer_, bytes + room, size - room);
    writePos_ = size - room;
  } else {
    std::memcpy(buffer_ + writePos_, bytes, size);
    writePos_ += size;
    if (writePos_ == capacity_) writePos_ = 0;
  }
  freeBytes_ -= size;
}

void tsMemoryQueueEx::readBytes(void* out, uint32_t size) {
  if (size == 0) return;
  auto* bytes = static_cast<uint8_t*>(out);
  uint32_t room = capacity_ - readPos_;
  if (room < size) {
    std::memcpy(bytes, buffer_ + readPos_, room);
    std::memcpy(bytes + room, buffer_, size - room);
    readPos_ = size - room;
  } else {
    std::memcpy(bytes, buffer_ + readPos_, size);
    readPos_ += size;
    if (readPos_ == capacity_) readPos_ = 0;
  }
  freeBytes_ += size;
}

void tsMemoryQueueEx::skipBytes(uint32_t size) {
  readPos_ = static_cast<uint32_t>((static_cast<uint64_t>(readPos_) + size) % capacity_);
  freeBytes_ += size;
}

uint32_t tsMemoryQueueEx::writePacket(const void* payload, const uint32_t* header,
                                      const bxMPID* handle, uint8_t eventFlag) {
  ScopedLock guard(*this);
  uint32_t word = (*header & ~kEventFlag) | ((eventFlag & 1u) ? kEventFlag : 0u);
  uint32_t length = word & kPackSizeMask;
  // Transport events pass the limit: they are a few bytes per connection,
  // and the owner must hear that a connection closed.
  bool event = (eventFlag & 1u) != 0;
  if (static_cast<uint64_t>(length) + kRecordHeadSize > 0xFFFFFFFFull ||
      !reserve(length + kRecordHeadSize, event))
    return 0;
  uint32_t head[3] = {word, handle->key, handle->index};
  _write(head, sizeof head);
  _write(payload, length);
  return length;
}

uint32_t* tsMemoryQueueEx::readPacket(uint32_t* header, void* buffer, uint32_t size,
                                      bxMPID* handle) {
  ScopedLock guard(*this);
  *header = 0;
  if (writePos_ == readPos_) return header;
  if (size < (peekWord(readPos_) & kPackSizeMask)) {
    dropRecord(size);
    return header;
  }
  uint32_t head[3];
  readBytes(head, sizeof head);
  readBytes(buffer, head[0] & kPackSizeMask);
  *handle = bxMPID{head[1], head[2]};
  *header = head[0];
  return header;
}

// The 32-bit word at a position of the ring, also one that wraps.
uint32_t tsMemoryQueueEx::peekWord(uint32_t position) const {
  uint32_t value;
  if (capacity_ - position >= 4) {
    std::memcpy(&value, buffer_ + position, 4);
    return value;
  }
  uint8_t word[4];
  for (uint32_t i = 0; i < 4; ++i) {
    word[i] = buffer_[position];
    if (++position == capacity_) position = 0;
  }
  std::memcpy(&value, word, 4);
  return value;
}

// Drops the oldest record, one too long for the reader's buffer.
void tsMemoryQueueEx::dropRecord(uint32_t size) {
  uint32_t head[3];
  readBytes(head, sizeof head);
  const uint32_t length = head[0] & kPackSizeMask;
  LogError(
      "[tsMemoryQueueEx::read]nOutBufSize(%d) < "
      "header._SizeComplete._nPackSize(%d)\xEF\xBC\x81\r\n",
      static_cast<int>(size), static_cast<int>(length));
  LogError("[tsMemoryQueueEx::read]This msg will be ignored.\r\n");
  skipBytes(length);
}

uint32_t tsMemoryQueueEx::readPackets(void* buffer, uint32_t size, uint32_t maxPayload,
                                      uint32_t enough) {
  if (size < kRecordHeadSize) return 0;
  if (maxPayload > size - kRecordHeadSize) maxPayload = size - kRecordHeadSize;
  ScopedLock guard(*this);
  // The records lie one after the other in the ring: find how many fit,
  // then copy them in one go.
  uint32_t span = 0;
  uint32_t position = readPos_;
  while (position != writePos_ && span < enough) {
    const uint32_t length = peekWord(position) & kPackSizeMask;
    if (length > maxPayload) {
      if (span != 0) break;
      dropRecord(maxPayload);
      position = readPos_;
      continue;
    }
    const uint32_t record = kRecordHeadSize + length;
    if (record > size - span) break;
    span += record;
    position += record;  // a record is shorter than the ring
    if (position >= capacity_) position -= capacity_;
  }
  readBytes(buffer, span);
  return span;
}

uint32_t tsMemoryQueueEx::write(const void* data, uint32_t size) {
  ScopedLock guard(*this);
  if (size > 0x7FFFFFFFu || !reserve(size + 4, false)) return 0;
  _write(&size, 4);
  _write(data, size);
  return size;
}

uint32_t tsMemoryQueueEx::read(void* buffer, int32_t size) {
  ScopedLock guard(*this);
  if (writePos_ == readPos_) return 0;
  int32_t length = 0;
  readBytes(&length, 4);
  if (size < length) {
    LogError("[tsMemoryQueueEx::read]nOutBufSize(%d) < nSize(%d)\xEF\xBC\x81\r\n", size, length);
    LogError("[tsMemoryQueueEx::read]This msg will be ignored.\r\n");
    skipBytes(static_cast<uint32_t>(length));
    return 0;
  }
  readBytes(buffer, static_cast<uint32_t>(length));
  return static_cast<uint32_t>(length);
}

}  // namespace orvix::netio
