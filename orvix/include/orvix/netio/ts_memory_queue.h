#pragma once
// The thread-safe byte queue through which the transport's threads hand
// received messages and transport events to the owner's thread: one ring
// buffer under one lock that grows when a write does not fit and never
// shrinks. A queue holds message records (12-byte head, payload) or length
// records (4-byte length, data), never both.
#include <cstdint>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/lock.h"

namespace orvix::netio {

// Header word bits of a message record.
constexpr uint32_t kPackSizeMask = 0x3FFFFFFF;
constexpr uint32_t kEventFlag = 0x40000000;
constexpr uint32_t kMoreFragments = 0x80000000;
constexpr uint32_t kRecordHeadSize = 12;

class tsMemoryQueueEx : public orvix::kernel::LockCS {
 public:
  // A queue of capacity bytes (at least 1).
  explicit tsMemoryQueueEx(uint32_t capacity);
  ~tsMemoryQueueEx() override;

  // Writes a message record: the header word with bit 30 replaced by the
  // flag's lowest bit, the handle and (header & kPackSizeMask) payload bytes.
  // Returns the payload length; 0 (with an Error line, nothing written) when
  // the record would take the queue past its limit (events always fit).
  uint32_t writePacket(const void* payload, const uint32_t* header,
                       const orvix::kernel::bxMPID* handle, uint8_t eventFlag);
  // Takes the oldest message record into buffer. *header becomes 0 when the
  // queue is empty or the record did not fit (it is dropped with two Error
  // lines); otherwise the record's header word, with *handle set.
  uint32_t* readPacket(uint32_t* header, void* buffer, uint32_t size,
                       orvix::kernel::bxMPID* handle);
  // Takes the oldest message records under one lock, whole ones that fit
  // into size bytes, until they come to enough bytes (at most size; a
  // reader that keeps its batch in the first level of the cache asks for
  // less than it has room for), each as the queue holds it: its 12-byte
  // head (the header word, the handle's key and index) and then its
  // payload. A record whose payload is longer than maxPayload (and than
  // size - 12) is dropped with readPacket's two Error lines when it comes
  // first, and ends the batch otherwise. Returns the bytes written, 0 when
  // the queue is empty.
  uint32_t readPackets(void* buffer, uint32_t size, uint32_t maxPayload,
                       uint32_t enough = 0xFFFFFFFF);

  // Length records: write returns size (0 past the limit); read returns the
  // length or 0 when empty or dropped.
  uint32_t write(const void* data, uint32_t size);
  uint32_t read(void* buffer, int32_t size);

  bool isEmpty();

  // The most bytes the queue may grow to (default 256 MiB). A write that
  // would need more is refused, so a flooding peer cannot grow memory
  // without end.
  void setLimit(uint32_t bytes);

  uint32_t capacity() const { return capacity_; }
  uint32_t freeBytes() const { return freeBytes_; }

 private:
  bool reserve(uint32_t bytes, bool pastLimit);
  void grow(uint32_t newCapacity);
  void _write(const void* data, uint32_t size);
  void readBytes(void* out, uint32_t size);
  void skipBytes(uint32_t size);
  uint32_t peekWord(uint32_t position) const;
  void dropRecord(uint32_t size);

  uint32_t writePos_ = 0;
  uint32_t readPos_ = 0;
  uint32_t freeBytes_ = 0;
  uint32_t capacity_ = 0;
  uint8_t* buffer_ = nullptr;
  uint32_t limit_ = 256u << 20;
};

}  // namespace orvix::netio
