// The send-buffer pools: one kernel pool per size class.
#include "orvix/netio/per_io_send.h"

#include <tuple>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"

namespace orvix::netio {

using orvix::kernel::bxMPID;
using orvix::kernel::LockCS;

// Hands out reference-counted send buffers from one pool per size class, where class k holds k + 1
// chunks. The chunks are consecutive pieces of one block that starts at the packet header, so
// header and payload go out together. A buffer is created with one reference and returns to its
// pool when destroyPerIODataSend() drops the last.
PerIODataSend::PerIODataSend(uint32_t classIndex) {
  tick = orvix::kernel::GetTickMs();
  chunkCount = classIndex + 1;
  uint8_t* start = reinterpret_cast<uint8_t*>(&packetHeader);
  for (uint32_t i = 0; i <= classIndex; ++i)
    chunks[i] = {kSendChunkSize, start + i * kSendChunkSize};
}

namespace {
template <uint32_t K>
using ClassPool = orvix::kernel::CMemoryPool<PerIODataSendClass<K>, 1, 64, LockCS>;
}  // namespace

struct PerIODataSendPool::Pools {
  std::tuple<ClassPool<0>, ClassPool<1>, ClassPool<2>, ClassPool<3>, ClassPool<4>, ClassPool<5>,
             ClassPool<6>, ClassPool<7>>
      classes;

  // Runs f(pool) on the pool of class k.
  template <typename F, uint32_t K = 0>
  auto visit(uint32_t k, F&& f) {
    // The test ends the recursion at the last class, so a larger k would also land there; callers
    // keep k in range.
    if constexpr (K + 1 < kSendChunkMax) {
      if (k != K) return visit<F, K + 1>(k, std::forward<F>(f));
    }
    return f(std::get<K>(classes));
  }
};

PerIODataSendPool::PerIODataSendPool() : pools_(new Pools) {}

PerIODataSendPool::~PerIODataSendPool() { delete pools_; }

void PerIODataSendPool::init(int32_t count) {
  if (count < 1) count = 512;
  // Larger classes get fewer buffers: 512 gives 512, 256, 128 and so on, halving with each class.
  for (uint32_t k = 0; k < kSendChunkMax; ++k)
    pools_->visit(k, [&](auto& pool) { return pool.sizing(static_cast<uint32_t>(count >> k)); });
}

PerIODataSend* PerIODataSendPool::createPerIODataSend(int32_t size) {
  if (size < 0 || size > kMaxSendPayload) {
    orvix::kernel::LogInfo("[PerIODataSendPool::createPerIODataSend]size:%d not right\r\n", size);
    return nullptr;
  }
  uint32_t total = static_cast<uint32_t>(size) + 4;
  // Rounds up with the header included: at 2048 bytes a chunk, a payload of 2044 fills one chunk
  // and 2045 needs two, the second holding 1 byte.
  uint32_t chunkCount = (total + kSendChunkSize - 1) / kSendChunkSize;
  uint32_t rest = total % kSendChunkSize;
  PerIODataSend* buffer = nullptr;
  bxMPID id = pools_->visit(chunkCount - 1, [&](auto& pool) {
    typename std::remove_reference_t<decltype(pool)>::value_type* element = nullptr;
    bxMPID made = pool.allocate(&element);
    // The element type differs from class to class, so the result leaves the lambda as a pointer
    // to the common base.
    buffer = element;
    return made;
  });
  if (id == bxMPID{} || !buffer)
    orvix::kernel::LogFatal("[NetTCPCompIO::createPerIODataSend] not enough memory.\r\n");
  buffer->chunks[chunkCount - 1].length = rest == 0 ? kSendChunkSize : rest;
  buffer->refCount.store(1);
  buffer->id = id;
  buffer->packetHeader = static_cast<uint32_t>(size);
  return buffer;
}

void PerIODataSendPool::destroyPerIODataSend(PerIODataSend* buffer) {
  // fetch_sub gives the count before the drop, so only the holder that brings it to zero goes on
  // to release the buffer.
  if (buffer->refCount.fetch_sub(1) - 1 != 0) return;
  uint32_t k = buffer->chunkCount - 1;
  if (k >= kSendChunkMax) return;
  bxMPID id = buffer->id;
  pools_->visit(k, [&](auto& pool) {
    pool.release(id);
    return 0;
  });
}

uint32_t PerIODataSendPool::usedCount(uint32_t k) {
  return pools_->visit(k, [](auto& pool) { return pool.usedCount(); });
}

uint32_t PerIODataSendPool::maxCount(uint32_t k) {
  return pools_->visit(k, [](auto& pool) { return pool.maxCount(); });
}

}  // namespace orvix::netio
