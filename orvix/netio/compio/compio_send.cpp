// The completion-port model's sends: pooled buffers queued per connection
// and posted in order, fragments for large messages, broadcasts and the
// limits that close a connection that cannot keep up.
#include <algorithm>
#include <cstring>

#include "compio/net_tcp_compio.h"
#include "orvix/kernel/logger.h"

namespace orvix::netio {

using orvix::kernel::LogError;

namespace {

constexpr uint32_t kFragmentData = 16378;  // behind the repeated u16 id
constexpr int32_t kDefaultSendLimit = 9661;

}  // namespace

PerIODataSend* NetTCPCompIO::createPerIODataSend(int32_t size) {
  PerIODataSend* buffer = sendPool_.createPerIODataSend(size);
  if (!buffer) return nullptr;
  buffer->_OperationType = IO_SEND;
  buffer->tick = now();
  return buffer;
}

void NetTCPCompIO::destroyPerIODataSend(PerIODataSend* buffer) {
  sendPool_.destroyPerIODataSend(buffer);
}

bool NetTCPCompIO::send(const bxMPID& handle, const void* message, uint32_t size) {
  NetInfoIOCP* info = record(handle);
  if (!info || !message || size == 0 || info->state == NETINFO_CLOSED) return false;
  if (info->owner != this) {
    LogError("[NetTCPCompIO::send]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  return _send(info, message, size);
}

bool NetTCPCompIO::_send(NetInfoIOCP* info, const void* message, uint32_t size) {
  if (closeConnectionIfBlocked(info)) return false;
  if (size > static_cast<uint32_t>(kMaxSendPayload))
    return sendFragments(info, static_cast<const uint8_t*>(message), size);
  PerIODataSend* buffer = createPerIODataSend(static_cast<int32_t>(size));
  if (!buffer) {
    LogError("[NetTCPCompIO::_send] maybe you should allocate more memory for send buffer\r\n");
    return false;
  }
  std::memcpy(buffer->payload(), message, size);
  return queueBuffers(info, &buffer, 1);
}

// A message above one packet leaves as class-7 fragments of the id and
// 16378 data bytes, bit 31 set on all but the last, queued as one run.
bool NetTCPCompIO::sendFragments(NetInfoIOCP* info, const uint8_t* message, uint32_t size) {
  if (size < 2) return false;
  std::vector<PerIODataSend*> run;
  const uint8_t* data = message + 2;
  uint32_t left = size - 2;
  while (true) {
    uint32_t piece = std::min(left, kFragmentData);
    bool last = piece == left;
    PerIODataSend* buffer = createPerIODataSend(static_cast<int32_t>(piece + 2));
    if (!buffer) {
      LogError("[NetTCPCompIO::_send] maybe you should allocate more memory for send buffer\r\n");
      for (PerIODataSend* taken : run) destroyPerIODataSend(taken);
      return false;
    }
    std::memcpy(buffer->payload(), message, 2);
    std::memcpy(buffer->payload() + 2, data, piece);
    if (!last) buffer->packetHeader |= kMoreFragments;
    run.push_back(buffer);
    if (last) break;
    data += piece;
    left -= piece;
  }
  return queueBuffers(info, run.data(), run.size());
}

bool NetTCPCompIO::queueBuffers(NetInfoIOCP* info, PerIODataSend* const* buffers, size_t count) {
  // One reference more while this thread posts: sends that end at once
  // may end every other reference before the loop is done with the record.
  bool open = false;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    open = info->state != NETINFO_CLOSED;
    if (open) info->_nPerIORef += static_cast<int32_t>(count) + 1;
  }
  if (!open) {
    for (size_t i = 0; i < count; ++i) destroyPerIODataSend(buffers[i]);
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(info->sendLock);
    info->sendQueue.insert(info->sendQueue.end(), buffers, buffers + count);
  }
  TrySendAPackage(info);
  releaseReferences(info, 1);
  return true;
}

bool NetTCPCompIO::closeConnectionIfBlocked(NetInfoIOCP* info) {
  int32_t references = 0;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    references = info->_nPerIORef;
  }
  if (references <= maxPerIORef_) return false;
  std::string peer;
  getPeerAddrString(info, &peer);
  LogError(
      "[NetTCPCompIO::closeConnectionIfBlocked]: Too many msg to send.cur/max:%d/%d,will close "
      "this connection.NetInfo:%x .socket:%d.IP:%s \r\n",
      references, maxPerIORef_, low32(info), info->socket, peer.c_str());
  closeNetInfo(info->handle);
  return true;
}

// Bytes posted and not yet sent are held below the send-buffer setting; a
// completed send posts what waits behind it.
int32_t NetTCPCompIO::sendLimit() {
  int32_t setting = getSendBufSize();
  return setting > 0 ? setting : kDefaultSendLimit;
}

// A send that ends at once is handled on this thread; its end asks for the
// next buffer again, which this loop (already running) takes instead.
void NetTCPCompIO::TrySendAPackage(NetInfoIOCP* info) {
  thread_local NetInfoIOCP* sending = nullptr;
  if (!info->owner || sending == info) return;
  NetInfoIOCP* outer = sending;
  sending = info;
  while (info->postedBytes.load() < sendLimit() && SendAPackage(info)) {
  }
  sending = outer;
}

// False when nothing waited.
bool NetTCPCompIO::SendAPackage(NetInfoIOCP* info) {
  PerIODataSend* buffer = nullptr;
  bool posted = false;
  platform::Completion doneNow;
  {
    std::lock_guard<std::mutex> guard(info->sendLock);
    if (info->sendQueue.empty()) return false;
    buffer = info->sendQueue.front();
    info->sendQueue.pop_front();
    info->postedBytes += static_cast<int32_t>(buffer->totalBytes());
    platform::SocketSlice slices[kSendChunkMax];
    for (uint32_t i = 0; i < buffer->chunkCount; ++i)
      slices[i] = {buffer->chunks[i].data, buffer->chunks[i].length};
    posted = port_->postSend(info->socket, slices, buffer->chunkCount, buffer, &doneNow);
  }
  if (posted && doneNow.operation) handleCompletion(doneNow, -1);
  if (posted) return true;
  socketError("[NetTCPCompIO::NetInfoIOCP::SendAPackage]: WSASend failed.",
              platform::SocketNotSocket);
  info->postedBytes -= static_cast<int32_t>(buffer->totalBytes());
  closeNetInfo(info->handle);
  destroyPerIODataSend(buffer);
  OnPerIOEnd(info, nullptr);
  return true;
}

PerIODataSend* NetTCPCompIO::send_begin(const bxMPID&, uint8_t** payload, uint32_t size) {
  return broadcast_begin(payload, size);
}

bool NetTCPCompIO::send_end(const bxMPID& handle, PerIODataSend* buffer) {
  NetInfoIOCP* info = record(handle);
  if (!info || info->owner != this || info->state == NETINFO_CLOSED ||
      closeConnectionIfBlocked(info)) {
    destroyPerIODataSend(buffer);
    return false;
  }
  return queueBuffers(info, &buffer, 1);
}

PerIODataSend* NetTCPCompIO::broadcast_begin(uint8_t** payload, uint32_t size) {
  if (size >= kMaxPayload + 1) {
    LogError("[NetTCPCompIO::broadcast_begin] send size must < %d\r\n",
             static_cast<int>(kMaxPayload));
    return nullptr;
  }
  PerIODataSend* buffer = createPerIODataSend(static_cast<int32_t>(size));
  if (!buffer) return nullptr;
  buffer->packetHeader = size;
  *payload = buffer->payload();
  return buffer;
}

// The buffer carries one count per target; a target that cannot take it
// drops its count at once.
void NetTCPCompIO::queueOnTargets(PerIODataSend* buffer, const std::list<bxMPID>& targets) {
  if (targets.empty()) {
    destroyPerIODataSend(buffer);
    return;
  }
  buffer->refCount = static_cast<int32_t>(targets.size());
  for (const bxMPID& target : targets) {
    NetInfoIOCP* info = record(target);
    if (!info || info->state == NETINFO_CLOSED || info->owner != this ||
        closeConnectionIfBlocked(info))
      destroyPerIODataSend(buffer);
    else
      queueBuffers(info, &buffer, 1);
  }
}

bool NetTCPCompIO::broadcast_end(PerIODataSend* buffer) {
  queueOnTargets(buffer, takeBroadcastTargets());
  return true;
}

bool NetTCPCompIO::broadcast(const void* message, uint32_t size) {
  std::list<bxMPID> targets = takeBroadcastTargets();
  if (targets.empty()) return false;
  if (targets.size() == 1) return send(targets.front(), message, size);
  if (!message || size == 0 || size > static_cast<uint32_t>(kMaxSendPayload)) return false;
  PerIODataSend* buffer = createPerIODataSend(static_cast<int32_t>(size));
  if (!buffer) return false;
  std::memcpy(buffer->payload(), message, size);
  queueOnTargets(buffer, targets);
  return true;
}

}  // namespace orvix::netio
