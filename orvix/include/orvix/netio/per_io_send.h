#pragma once
// Pooled send buffers: the packet header and the message in one block, laid
// out as up to eight 2048-byte chunks for one scatter-gather write. Eight
// size classes carry payloads of up to 2044, 4092, ... 16380 bytes; a buffer
// is counted so one broadcast buffer can be queued on many connections.
#include <atomic>
#include <cstdint>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"

namespace orvix::netio {

constexpr uint32_t kSendChunkSize = 2048;
constexpr uint32_t kSendChunkMax = 8;
constexpr int32_t kMaxSendPayload = 16380;
constexpr uint32_t IO_SEND = 1;

struct SendChunk {
  uint32_t length;
  uint8_t* data;
};

struct PerIODataSend {
  uint32_t _OperationType = 0;
  void* owner = nullptr;
  orvix::kernel::bxMPID id;
  std::atomic<int32_t> refCount{0};
  SendChunk chunks[kSendChunkMax] = {};
  uint32_t chunkCount = 0;
  uint32_t tick = 0;
  uint32_t packetHeader = 0;

  // The message bytes, right behind the packet header.
  uint8_t* payload() { return reinterpret_cast<uint8_t*>(&packetHeader) + 4; }
  // Bytes to write: the header and the payload.
  uint32_t totalBytes() const { return (packetHeader & 0x3FFFFFFF) + 4; }

 protected:
  explicit PerIODataSend(uint32_t classIndex);
};

// Class K: the header followed by (K + 1) * 2048 bytes counted from the
// packet header (its payload area holds 4 bytes less).
template <uint32_t K>
struct PerIODataSendClass : PerIODataSend {
  PerIODataSendClass() : PerIODataSend(K) {}
  uint8_t area[(K + 1) * kSendChunkSize - 4];
};

class PerIODataSendPool {
 public:
  PerIODataSendPool();
  ~PerIODataSendPool();
  PerIODataSendPool(const PerIODataSendPool&) = delete;
  PerIODataSendPool& operator=(const PerIODataSendPool&) = delete;

  // Sizes class k with count / 2^k buffers (a count below 1 means 512),
  // rounded up to blocks of 64.
  void init(int32_t count);
  // A buffer for a payload of size bytes, counted once, header = size; null
  // with an Info line for a size outside 0..16380.
  PerIODataSend* createPerIODataSend(int32_t size);
  // Drops one count; the last returns the buffer to its class.
  void destroyPerIODataSend(PerIODataSend* buffer);

  // Buffers in use and buffers held by class k (tests, statistics).
  uint32_t usedCount(uint32_t k);
  uint32_t maxCount(uint32_t k);

 private:
  struct Pools;
  Pools* pools_;
};

}  // namespace orvix::netio
