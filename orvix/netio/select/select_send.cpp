// The select model's sends: packets and fragments written from the calling
// thread within a bounded wait, the per-connection message cache, the
// staging areas and broadcasts.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/netio/per_io_send.h"
#include "select/net_tcp_select.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::kernel::ScopedLock;

namespace {

constexpr uint32_t kOnePacketLimit = 16380;
constexpr uint32_t kFragmentData = 16382;
constexpr uint32_t kFragmentHeader = 0x80004000;

// Slices of at most 2048 bytes over the bytes, appended to the list.
void appendPieces(std::vector<platform::SocketSlice>& slices, const uint8_t* data, uint32_t size) {
  for (uint32_t offset = 0; offset < size; offset += kSendChunkSize)
    slices.push_back({data + offset, std::min<uint32_t>(kSendChunkSize, size - offset)});
}

PerIODataSend* tokenOf(uint32_t* size) { return reinterpret_cast<PerIODataSend*>(size); }

}  // namespace

bool NetTCPSelect::NetInfoSelect::pushMsgCache(const void* message, uint32_t size,
                                               uint64_t limitBytes) {
  if (cacheBytes + size > limitBytes) return false;
  const auto* bytes = static_cast<const uint8_t*>(message);
  cache.emplace_back(bytes, bytes + size);
  cacheBytes += size;
  if (cache.size() > 50)
    LogInfo("[NetTCPSelect::NetInfoSelect::pushMsgCache] cache size = %d.\r\n",
            static_cast<int>(cache.size()));
  return true;
}

void NetTCPSelect::NetInfoSelect::popMsgCache() {
  if (cache.empty()) return;
  cacheBytes -= cache.front().size();
  cache.pop_front();
  LogInfo("[NetTCPSelect::NetInfoSelect::popMsgCache] cache size = %d.\r\n",
          static_cast<int>(cache.size()));
}

// Waits for room and writes until every slice is out or the wait is over.
// NotStarted when no byte left (the stream is intact), Broken after a part.
NetTCPSelect::WriteResult NetTCPSelect::writeWithin(NetInfoSelect* info,
                                                    platform::SocketSlice* slices, size_t count,
                                                    uint32_t waitMs, long* written, int* error) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  *written = 0;
  *error = platform::SocketNotSocket;
  if (info->socket == platform::InvalidSocket) return WriteResult::NotStarted;
  size_t first = 0;
  while (first < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    platform::SocketPoll poll{info->socket, false, true, false, false, false};
    int ready =
        platform::pollSockets(&poll, 1, static_cast<int>(std::max<int64_t>(left.count(), 0)));
    long n = -1;
    if (ready > 0) n = platform::sendSlicesNoWait(info->socket, slices + first, count - first);
    *error = ready == 0 ? platform::SocketTimedOut : platform::lastSocketError();
    if (n < 0 && ready > 0 && *error == platform::SocketWouldBlock) continue;
    if (n < 0) return *written == 0 ? WriteResult::NotStarted : WriteResult::Broken;
    *written += n;
    size_t done = static_cast<size_t>(n);
    for (; first < count && done >= slices[first].size; ++first) done -= slices[first].size;
    if (first < count) {  // a slice written in part keeps its rest
      slices[first].data = static_cast<const uint8_t*>(slices[first].data) + done;
      slices[first].size -= done;
    }
  }
  *error = 0;
  return WriteResult::Written;
}

// A write that stops inside a packet closes the connection: the next message
// would otherwise go out behind a broken frame.
bool NetTCPSelect::_send(const bxMPID& handle, const void* message, uint32_t size) {
  if (size > kOnePacketLimit) return send_big(handle, message, size);
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::send]: getNetInfo(Key,Index 0x%x,0x%x) = NULL..\r\n", handle.key,
             handle.index);
    return false;
  }
  ScopedLock guard(info->sendLock);
  uint32_t header = size;
  std::vector<platform::SocketSlice> slices{{&header, 4}};
  appendPieces(slices, static_cast<const uint8_t*>(message), size);
  long written = 0;
  int error = 0;
  switch (writeWithin(info, slices.data(), slices.size(), sendWaitMs_, &written, &error)) {
    case WriteResult::Written: return true;
    case WriteResult::NotStarted:
      if (error == platform::SocketTimedOut)
        socketError("[NetTCPSelect::send]: select failed.", error);
      else
        socketError("[NetTCPSelect::_send]: WSASend failed.", error);
      return false;
    case WriteResult::Broken:
      LogError("[NetTCPSelect::_send]: WSASend failed, send size = %d, %d sended..\r\n",
               static_cast<int>(size + 4), static_cast<int>(written));
      closeNetInfo(handle);
      return false;
  }
  return false;
}

// One fragment: header, the message id, the piece in 2048-byte parts.
bool NetTCPSelect::sendFragment(NetInfoSelect* info, uint32_t header, uint16_t id,
                                const uint8_t* piece, uint32_t length, bool last, bool* broken) {
  uint32_t idSlot = id;
  std::vector<platform::SocketSlice> slices{{&header, 4}, {&idSlot, 2}};
  appendPieces(slices, piece, length);
  long written = 0;
  int error = 0;
  WriteResult result =
      writeWithin(info, slices.data(), slices.size(), fragmentWaitMs_, &written, &error);
  if (result == WriteResult::Written) return true;
  if (result == WriteResult::Broken) {
    *broken = true;
    LogError(last ? "[NetTCPSelect::send_big]: send tail failed (send size Error).%d/%d\r\n"
                  : "[NetTCPSelect::send_big]: send failed (send size Error).%d/%d\r\n",
             static_cast<int>(written), static_cast<int>(length + 6));
  } else if (error == platform::SocketTimedOut) {
    socketError("[NetTCPSelect::send_big]: select failed(time out).", error);
  } else {
    socketError("[NetTCPSelect::send_big]: send failed.", error);
  }
  return false;
}

// The fragments of one message go out under the connection's send lock, so
// no other message comes between them; a run that stops after its first
// bytes closes the connection.
bool NetTCPSelect::send_big(const bxMPID& handle, const void* message, uint32_t size) {
  NetInfoSelect* info = record(handle);
  if (!info || size < 2) return false;
  if (info->owner != this) {
    LogError("[NetTCPSelect::send_big]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  const auto* bytes = static_cast<const uint8_t*>(message);
  uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
  const uint8_t* data = bytes + 2;
  uint32_t left = size - 2;
  ScopedLock guard(info->sendLock);
  bool broken = false;
  bool started = false;
  while (left > kFragmentData) {
    if (!sendFragment(info, kFragmentHeader, id, data, kFragmentData, false, &broken)) break;
    started = true;
    data += kFragmentData;
    left -= kFragmentData;
  }
  bool sent = left <= kFragmentData && !broken &&
              sendFragment(info, left + 2, id, data, left, true, &broken);
  if (sent) {
    // "Sent packet (tail %d)" in the program's own language.
    LogInfo("\xe5\x8f\x91\xe9\x80\x81 \xe5\x8c\x85(\xe5\xb0\xbe\xe5\x8c\x85%d) size=%d.\r\n", 0,
            static_cast<int>(left + 2));
    return true;
  }
  if (broken || started) closeNetInfo(handle);
  return false;
}

// A message that cannot be written waits in the connection's cache, behind
// any older one, up to the cache's bound; past it the connection closes.
bool NetTCPSelect::send(const bxMPID& handle, const void* message, uint32_t size) {
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::send]: getNetInfo(Key,Index 0x%x,0x%x) = NULL..\r\n", handle.key,
             handle.index);
    return false;
  }
  if (isEmptySend(message, size) || info->socket == platform::InvalidSocket) {
    logInvalidSend("NetTCPSelect");
    return false;
  }
  if (info->owner != this) {
    LogError("[NetTCPSelect::send]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  ScopedLock guard(info->sendLock);
  bool sent = true;
  while (sent && !info->cache.empty()) {
    sent = _send(handle, info->cache.front().data(),
                 static_cast<uint32_t>(info->cache.front().size()));
    if (sent) info->popMsgCache();
  }
  if (sent && _send(handle, message, size)) {
    if (overloaded_ == 1) {
      overloaded_ = 0;
      LogInfo("[NetTCPSelect::send]: maybee normal now \r\n");
    }
    return true;
  }
  if (info->socket == platform::InvalidSocket) return false;  // the write broke it
  if (!info->pushMsgCache(message, size, cacheLimit_)) {
    LogError("[NetTCPSelect::send]: message cache over %u bytes, connection closed.\r\n",
             static_cast<unsigned>(cacheLimit_));
    closeNetInfo(handle);
    return false;
  }
  if (overloaded_ == 0) {
    overloaded_ = 1;
    LogInfo("[NetTCPSelect::send]: maybee overload now \r\n");
  }
  return false;
}

// An empty packet's zero header would make the receiver close the
// connection, so the staged sends refuse it as send() does.
PerIODataSend* NetTCPSelect::send_begin(const bxMPID& handle, uint8_t** payload, uint32_t size) {
  if (size == 0) {
    logInvalidSend("NetTCPSelect");
    return nullptr;
  }
  if (size > kMaxPayload) {
    LogError("[NetTCPSelect::send_begin] size must<= %d\r\n", static_cast<int>(kMaxPayload));
    return nullptr;
  }
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::send_begin] hNet is invalid\r\n");
    return nullptr;
  }
  info->sendLock.lock();
  info->stagingSize = size;
  *payload = info->staging;
  return tokenOf(&info->stagingSize);
}

bool NetTCPSelect::send_end(const bxMPID& handle, PerIODataSend* buffer) {
  NetInfoSelect* info = record(handle);
  if (!info || buffer != tokenOf(&info->stagingSize)) return false;
  bool sent = _send(handle, info->staging, info->stagingSize);
  info->stagingSize = 0;
  info->sendLock.unlock();
  return sent;
}

PerIODataSend* NetTCPSelect::broadcast_begin(uint8_t** payload, uint32_t size) {
  if (size == 0) {
    logInvalidSend("NetTCPSelect");
    return nullptr;
  }
  broadcastLock_.lock();
  broadcastSize_ = size;
  *payload = broadcastBuffer_;
  return tokenOf(&broadcastSize_);
}

bool NetTCPSelect::broadcast_end(PerIODataSend* buffer) {
  if (buffer != tokenOf(&broadcastSize_)) return false;
  sendToTargets();
  broadcastLock_.unlock();
  return true;
}

bool NetTCPSelect::broadcast(const void* message, uint32_t size) {
  if (!message || size == 0) {
    LogError("[NetTCPSelect::broadcast]: Invalid params..\r\n");
    clearBroadcastTargets();
    return false;
  }
  if (size > kOnePacketLimit) {
    clearBroadcastTargets();
    return false;
  }
  ScopedLock guard(broadcastLock_);
  std::memcpy(broadcastBuffer_, message, size);
  broadcastSize_ = size;
  sendToTargets();
  return true;
}

// Each target in list order; a failed send is that target's affair.
void NetTCPSelect::sendToTargets() {
  for (const bxMPID& target : takeBroadcastTargets())
    send(target, broadcastBuffer_, broadcastSize_);
  broadcastSize_ = 0;
}

}  // namespace orvix::netio
