// The non-blocking model's send path: buffers queued by the owner, written
// in order by the send thread.
#include <cstring>

#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::GetTickMs;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::kernel::ScopedLock;

namespace {
constexpr uint32_t kBatchEntries = 4096;
constexpr uint32_t kFragmentData = 16378;  // data bytes per fragment
constexpr uint32_t kFragmentHeader = 0x80003FFC;
// The longest wait for a connection to take more bytes.
constexpr int kBlockedWaitMs = 100;
constexpr uint32_t kStallReportMs = 500;
}  // namespace

// An empty packet's zero header would make every receiver close the
// connection, so the staged sends refuse it as send() does.
PerIODataSend* NetTCPNBlock::broadcast_begin(uint8_t** payload, uint32_t size) {
  if (size == 0) {
    logInvalidSend("NetTCPNBlock");
    return nullptr;
  }
  if (size >= kMaxPayload + 1) {
    LogError("[NetTCPNBlock::broadcast_begin] send size must < %d\r\n", kMaxPayload);
    return nullptr;
  }
  PerIODataSend* buffer = sendPool_.createPerIODataSend(static_cast<int32_t>(size));
  if (!buffer) return nullptr;
  buffer->_OperationType = IO_SEND;
  *payload = buffer->payload();
  buffer->packetHeader = size;
  return buffer;
}

PerIODataSend* NetTCPNBlock::send_begin(const bxMPID&, uint8_t** payload, uint32_t size) {
  return broadcast_begin(payload, size);
}

bool NetTCPNBlock::send_end(const bxMPID& handle, PerIODataSend* buffer) {
  return addToSendList(handle, buffer);
}

bool NetTCPNBlock::broadcast_end(PerIODataSend* buffer) {
  ScopedLock guard(targetsLock());
  std::list<bxMPID> targets = takeBroadcastTargets();
  if (targets.empty()) {
    sendPool_.destroyPerIODataSend(buffer);
    return true;
  }
  buffer->refCount.store(static_cast<int32_t>(targets.size()));
  for (const bxMPID& target : targets) addToSendList(target, buffer);
  return true;
}

bool NetTCPNBlock::send(const bxMPID& handle, const void* message, uint32_t size) {
  if (isEmptySend(message, size)) {
    logInvalidSend("NetTCPNBlock");
    return false;
  }
  if (size > static_cast<uint32_t>(kMaxSendPayload)) return send_big(handle, message, size);
  uint8_t* payload = nullptr;
  PerIODataSend* buffer = broadcast_begin(&payload, size);
  if (!buffer) return false;
  std::memcpy(payload, message, size);
  return send_end(handle, buffer);
}

bool NetTCPNBlock::send_big(const bxMPID& handle, const void* message, uint32_t size) {
  NetInfo* info = getNetInfo(handle);
  if (!info || size < 2) return false;
  if (info->owner != this) {
    LogError("[NetTCPNBlock::send_big]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(message);
  uint32_t dataLength = size - 2;
  for (uint32_t offset = 0; offset < dataLength || offset == 0; offset += kFragmentData) {
    uint32_t slice = std::min(kFragmentData, dataLength - offset);
    bool last = offset + slice >= dataLength;
    uint8_t* payload = nullptr;
    PerIODataSend* buffer = broadcast_begin(&payload, slice + 2);
    if (!buffer) {
      LogError("[NetTCPNBlock::_send_big]can't get mem to send data\r\n");
      return false;
    }
    std::memcpy(payload, bytes, 2);
    std::memcpy(payload + 2, bytes + 2 + offset, slice);
    if (!last) buffer->packetHeader = kFragmentHeader;
    if (!send_end(handle, buffer)) {
      LogError("[NetTCPNBlock::_send_big]send end failed\r\n");
      return false;
    }
    if (last) break;
  }
  return true;
}

// The send list has a bound: a connection whose peer stops reading would
// otherwise grow it without end. The entry that overflows it closes its
// connection.
bool NetTCPNBlock::addToSendList(const bxMPID& handle, PerIODataSend* buffer) {
  bool full = false;
  uint32_t waiting = 0;
  {
    ScopedLock guard(sendListLock_);
    waiting = sendListBytes_;
    full = sendListBytes_ + buffer->totalBytes() > sendListLimit_;
    if (!full) {
      buffer->owner = this;
      sendList_.push_back({handle, buffer, 0});
      sendListBytes_ += buffer->totalBytes();
      queueStatistics(buffer->packetHeader & kPackSizeMask);
    }
  }
  if (full) {
    LogError(
        "[NetTCPNBlock::addToSendList]send list full (%u bytes waiting), connection "
        "closed.\r\n",
        waiting);
    sendPool_.destroyPerIODataSend(buffer);
    if (getNetInfo(handle)) closeNetInfo(handle);
    return false;
  }
  wakeSender();
  return true;
}

void NetTCPNBlock::wakeSender() { sendWakeup_.signal(); }

unsigned NetTCPNBlock::SendThread(void* argument) {
  orvix::kernel::EnableExceptionHandler();
  auto* model = static_cast<NetTCPNBlock*>(argument);
  LogInfo("[NetTCPNBlock:SendThread]: Begin nblock send thread.\r\n");
  std::vector<platform::Socket> blocked;
  for (;;) {
    model->waitToSend(blocked);
    if (q5Kernel_WaitForSingleObject(model->sendStop_, 0) == platform::WaitObject0) break;
    blocked = model->processToSend();
  }
  LogInfo("[NetTCPNBlock:SendThread]: Other thread terminate our thread!\r\n");
  return 0;
}

// With nothing waiting for room the wait has no time-out: new entries and
// the end come through the wake-up, which is cleared before the next look at
// the list. A socket waited on that closes meanwhile also sends the wake-up;
// the time-out of a wait for room only bounds what an unforeseen case costs.
void NetTCPNBlock::waitToSend(const std::vector<platform::Socket>& blocked) {
  std::vector<platform::SocketPoll> polls;
  for (platform::Socket socket : blocked)
    polls.push_back({socket, false, true, false, false, false});
  polls.push_back(sendWakeup_.pollEntry());
  uint32_t start = GetTickMs();
  sendWaitsIdle_.store(blocked.empty());
  platform::pollSockets(polls.data(), polls.size(), blocked.empty() ? -1 : kBlockedWaitMs);
  sendWaitsIdle_.store(false);
  sendWakeup_.clear();
  // Only a wait for room is a stall; the idle wait is long by design.
  uint32_t waited = GetTickMs() - start;
  if (!blocked.empty() && waited > kStallReportMs)
    LogInfo("[NetTCPNBlock::SendThread]SleepEx time:%d\r\n", static_cast<int>(waited));
}

// Writes what it can of one entry. A partial write keeps its place.
NetTCPNBlock::WriteResult NetTCPNBlock::writeEntry(NetInfoNBlock* info, SendEntry& entry) {
  PerIODataSend* buffer = entry.buffer;
  uint32_t total = buffer->totalBytes();
  auto* start = reinterpret_cast<const uint8_t*>(&buffer->packetHeader);
  while (entry.offset < total) {
    // Read before the bytes leave, so the peer cannot see them earlier.
    lastWriteTick_ = now();
    // The chunks are one run of bytes from the packet header on.
    long n = platform::sendBytes(info->heldSocket, start + entry.offset, total - entry.offset);
    if (n < 0) {
      int code = platform::lastSocketError();
      if (code == platform::SocketWouldBlock || code == platform::SocketNoBuffers)
        return WriteResult::Blocked;
      socketError("[NetTCPNBlock::processToSend]: send failed.", code);
      return WriteResult::Failed;
    }
    entry.offset += static_cast<uint32_t>(n);
  }
  return WriteResult::Done;
}

// One batch: each connection's entries are written in order; a connection
// that cannot take more keeps its entries, which go back to the front of the
// list in their order, so no message of a connection overtakes another. A
// connection whose write fails is closed (event 0) and its entries dropped.
// Returns the sockets of the connections waiting for room.
std::vector<platform::Socket> NetTCPNBlock::processToSend() {
  {
    ScopedLock guard(sendListLock_);
    size_t take = std::min<size_t>(sendList_.size(), kBatchEntries);
    sendBatch_.assign(sendList_.begin(), sendList_.begin() + static_cast<std::ptrdiff_t>(take));
    sendList_.erase(sendList_.begin(), sendList_.begin() + static_cast<std::ptrdiff_t>(take));
    for (const SendEntry& entry : sendBatch_) sendListBytes_ -= entry.buffer->totalBytes();
  }
  std::set<bxMPID> gone, waiting;
  std::vector<SendEntry> keep;
  std::vector<platform::Socket> blocked;
  for (SendEntry& entry : sendBatch_) {
    if (waiting.count(entry.handle)) {
      keep.push_back(entry);
      continue;
    }
    ScopedLock io(ioLock_);
    auto* info =
        static_cast<NetInfoNBlock*>(gone.count(entry.handle) ? nullptr : getNetInfo(entry.handle));
    if (!info || info->state == NETINFO_CLOSED) {
      gone.insert(entry.handle);
      sendPool_.destroyPerIODataSend(entry.buffer);
      continue;
    }
    if (entry.offset == 0) entry.buffer->tick = now();  // the send's start
    WriteResult result = writeEntry(info, entry);
    if (result == WriteResult::Blocked) {
      waiting.insert(entry.handle);
      blocked.push_back(info->heldSocket);
      keep.push_back(entry);
      continue;
    }
    if (result == WriteResult::Failed) {
      gone.insert(entry.handle);
      closeNetInfo(entry.handle);
    } else {
      info->lastSendTick = GetTickMs();
      sendStatistics(entry.buffer->totalBytes(), entry.buffer->tick, lastWriteTick_);
    }
    sendPool_.destroyPerIODataSend(entry.buffer);
  }
  sendBatch_.clear();
  ScopedLock guard(sendListLock_);
  sendList_.insert(sendList_.begin(), keep.begin(), keep.end());
  for (const SendEntry& entry : keep) sendListBytes_ += entry.buffer->totalBytes();
  // More than one batch was queued: come round again at once.
  if (keep.empty() && !sendList_.empty()) wakeSender();
  return blocked;
}

}  // namespace orvix::netio
