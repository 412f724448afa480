// The completion-port model's work threads: receives, the end of every
// posted operation, failed completions and the traffic statistics.
#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "compio/net_tcp_compio.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Peers whose slow send was logged, once each per process.
std::mutex slowPeersLock;
std::set<uint32_t> slowPeers;

std::string peerText(NetInfo* info) {
  std::string text;
  NetTCP::getPeerAddrString(info, &text);
  return text;
}

uint32_t operationType(void* operation) { return static_cast<IoBlock*>(operation)->_OperationType; }

}  // namespace

void NetTCPCompIO::forgetSlowPeers() {
  std::lock_guard<std::mutex> guard(slowPeersLock);
  slowPeers.clear();
}

unsigned NetTCPCompIO::WorkThread(void* argument) {
  auto* model = static_cast<NetTCPCompIO*>(argument);
  int32_t index = model->startingIndex_.load();
  q5Kernel_ReleaseSemaphore(model->startSemaphores_[index], 1, nullptr);
  platform::Completion completion;
  for (;;) {
    if (model->port_->next(&completion, platform::Infinite) != platform::WaitObject0) continue;
    if (!model->handleCompletion(completion, index)) return 2;
  }
}

bool NetTCPCompIO::handleCompletion(const platform::Completion& completion, int32_t index) {
  auto* info = reinterpret_cast<NetInfoIOCP*>(completion.key);
  uint32_t type = operationType(completion.operation);
  if (!info && type != IO_CLOSE && type != 3) return true;  // a connection's, without one
  if (completion.error != 0) {
    onFailed(info, type, completion);
    return true;
  }
  switch (type) {
    case IO_RECV:
      onReceive(info, completion.bytes);
      if (completion.bytes == 0) return true;
      break;
    case IO_SEND: {
      auto* buffer = static_cast<PerIODataSend*>(completion.operation);
      {
        // Sends of one connection may end on several threads at once.
        std::lock_guard<std::mutex> guard(info->ioLock);
        info->lastSendTick = now();
        info->sendCount += 1;
        info->sendBytes += static_cast<uint32_t>(completion.bytes);
      }
      OnPerIOEnd(info, buffer);
      destroyPerIODataSend(buffer);
      totalSent_ += static_cast<uint64_t>(completion.bytes);
      break;
    }
    case IO_DISCONNECT: OnPerIOEnd(info, nullptr); break;
    case 3: break;
    case IO_CLOSE: {
      auto* request = static_cast<PerIODataClose*>(completion.operation);
      LogInfo("[NetTCPCompIO::WorkThread]: Other thread terminate our thread[%d], id=%x!\r\n",
              index, platform::currentThreadId());
      std::lock_guard<std::mutex> guard(closePoolLock_);
      closePool_.release(request->id);
      return false;
    }
    default:
      LogError(
          "[NetTCPCompIO::WorkThread]\xE9\x94\x99\xE8\xAF\xAF_OperationType\xEF\xBC\x81\xEF\xBC\x81"
          "tp_iodata->_OperationType=%d, NetInfo=%x\r\n",
          type, low32(info));
      if (info) closeNetInfo(info->handle);
      return true;
  }
  if (index == 0) statistics();
  return true;
}

// The next receive is posted before this one ends, so a connection that is
// closed in between still has an operation to end its life.
void NetTCPCompIO::onReceive(NetInfoIOCP* info, long bytes) {
  if (bytes == 0) {
    closeNetInfo(info->handle);
    OnPerIOEnd(info, nullptr);
    return;
  }
  totalRecv_ += static_cast<uint64_t>(bytes);
  bool framed = combineLogicMessage(this, info, static_cast<int32_t>(bytes));
  if (!framed)
    closeNetInfo(info->handle);
  else
    PostRecv(info);
  OnPerIOEnd(info, nullptr);
}

void NetTCPCompIO::PostRecv(NetInfoIOCP* info) {
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    if (info->state == NETINFO_CLOSED) return;
    ++info->_nPerIORef;
  }
  info->recvBlock._OperationType = IO_RECV;
  size_t held = static_cast<size_t>(info->recvWritePos - info->recvBuffer);
  size_t room = std::min<size_t>(kRecvBufferSize - held, kMaxPackSize);
  if (port_->postReceive(info->socket, info->recvWritePos, room, &info->recvBlock)) return;
  socketError("[PostRecv]: WSARecv failed.", platform::SocketNotSocket);
  closeNetInfo(info->handle);
  OnPerIOEnd(info, nullptr);
}

// A failed operation closes its connection and still ends, so the closed
// event follows.
void NetTCPCompIO::onFailed(NetInfoIOCP* info, uint32_t type,
                            const platform::Completion& completion) {
  if (!info) return;
  auto* buffer = type == IO_SEND ? static_cast<PerIODataSend*>(completion.operation) : nullptr;
  if (info->state != NETINFO_CLOSED) {
    socketError("[WorkThread]: GetQueuedCompletionStatus failed", completion.error);
    std::string peer = peerText(info);
    if (buffer)
      LogError(
          "[WorkThread]: Failed operation type:IO_SEND.NetInfo:%x, socket:%d, state:%d, IP:%s, "
          "time:%d, average sending time:%d ms\r\n",
          low32(info), info->socket, static_cast<int>(info->state), peer.c_str(),
          static_cast<int>(now() - buffer->tick), info->_nAvgSendTime);
    else
      LogError(
          "[WorkThread]: Failed operation type:%d.NetInfo:%x, socket:%d, state:%d, IP:%s, "
          "average sending time:%d ms\r\n",
          static_cast<int>(type), low32(info), info->socket, static_cast<int>(info->state),
          peer.c_str(), info->_nAvgSendTime);
    closeNetInfo(info->handle);
  }
  if (buffer) {
    info->postedBytes -= static_cast<int32_t>(buffer->totalBytes());
    destroyPerIODataSend(buffer);
  }
  if (type == IO_RECV || type == IO_SEND || type == IO_DISCONNECT) OnPerIOEnd(info, nullptr);
}

// Every posted operation of a connection ends here exactly once. On a
// closing connection the buffers still queued behind it end here too: they
// would never be posted, and their references would keep the closed event
// back for ever.
void NetTCPCompIO::OnPerIOEnd(NetInfoIOCP* info, PerIODataSend* buffer) {
  if (buffer) {
    info->postedBytes -= static_cast<int32_t>(buffer->totalBytes());
    checkSendTime(info, buffer);
  }
  int32_t dropped = 0;
  if (info->state == NETINFO_CLOSED)
    dropped = dropQueued(info);
  else
    TrySendAPackage(info);
  releaseReferences(info, 1 + dropped);
}

void NetTCPCompIO::releaseReferences(NetInfoIOCP* info, int32_t count) {
  bool last = false;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    info->_nPerIORef -= count;
    last = info->_nPerIORef == 0 && info->state == NETINFO_CLOSED && !info->closedPosted;
    if (last) info->closedPosted = true;
  }
  if (last) netInfoClosed(info);
}

int32_t NetTCPCompIO::dropQueued(NetInfoIOCP* info) {
  std::deque<PerIODataSend*> queued;
  {
    std::lock_guard<std::mutex> guard(info->sendLock);
    queued.swap(info->sendQueue);
  }
  for (PerIODataSend* buffer : queued) destroyPerIODataSend(buffer);
  return static_cast<int32_t>(queued.size());
}

void NetTCPCompIO::checkSendTime(NetInfoIOCP* info, PerIODataSend* buffer) {
  int32_t took = static_cast<int32_t>(now() - buffer->tick);
  int32_t average = 0;
  int32_t references = 0;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    info->_nAvgSendTime = (info->_nAvgSendTime + took) / 2;
    average = info->_nAvgSendTime;
    references = info->_nPerIORef;
  }
  if (took <= maxSendMsgTime_) return;
  uint32_t address = 0;
  getAddr(info, &address, nullptr);
  bool first = false;
  {
    std::lock_guard<std::mutex> guard(slowPeersLock);
    first = slowPeers.insert(address).second;
  }
  if (first) {
    std::string peer = peerText(info);
    LogError(
        "[NetInfoIOCP::OnPerIOEnd]A message sending  spends %d ms beyond %d ms.Msg count to "
        "handle:%d,IP:%s, average send time:%d ms\r\n",
        took, maxSendMsgTime_, references, peer.c_str(), average);
  }
  closeNetInfo(info->handle);
}

// Rates are bytes per millisecond; a step at elapsed time 0 prints 0.
void NetTCPCompIO::statistics() {
  uint32_t tick = now();
  if (!statStarted_) {
    statStarted_ = true;
    statTick_ = tick;
    statRecv_ = totalRecv_;
    statSent_ = totalSent_;
  }
  uint32_t elapsed = tick - statTick_;
  if (elapsed <= statInterval_) return;
  uint64_t recv = totalRecv_;
  uint64_t sent = totalSent_;
  uint32_t time = tick - listenStartTick_;
  auto rate = [](uint64_t bytes, uint32_t ms) {
    return ms == 0 ? 0 : static_cast<int>(static_cast<double>(bytes) / ms);
  };
  auto recent = [](uint64_t bytes, uint32_t ms) {
    return ms == 0 ? 0 : static_cast<int>(bytes / ms);
  };
  LogInfo(
      "IOCP[%08X]Stat: Total Recv:%dKb(%dKBps), Send:%dKb(%dKBps), time=%d. Recent Recv "
      "%dKBps, Send %dKBps\r\n",
      low32(this), static_cast<int>(recv * 0.001), rate(recv, time), static_cast<int>(sent * 0.001),
      rate(sent, time), static_cast<int>(time), recent(recv - statRecv_, elapsed),
      recent(sent - statSent_, elapsed));
  statRecv_ = recv;
  statSent_ = sent;
  statTick_ = tick;
}

}  // namespace orvix::netio
