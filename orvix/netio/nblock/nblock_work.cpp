// The non-blocking model's work thread: connects, accepts, receives and the
// destruction of closed connections.
#include <algorithm>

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
constexpr uint32_t kStallReportMs = 200;
// The longest wait with a connect under way, whatever its time-out: the
// next turn computes the rest anew.
constexpr uint32_t kLongestConnectWaitMs = 60000;
// The wait while a waiting connection could not be accepted (no descriptor
// left): the listening socket stays readable, so it is looked at once a
// millisecond instead of being polled.
constexpr uint32_t kAcceptRetryMs = 1;
}  // namespace

unsigned NetTCPNBlock::WorkThread(void* argument) {
  orvix::kernel::EnableExceptionHandler();
  auto* model = static_cast<NetTCPNBlock*>(argument);
  LogInfo("[NetTCPNBlock:WorkThread]: Begin nblock work thread.\r\n");
  for (;;) {
    if (WorkTurnHook hook = model->workTurnHook_.load()) hook(model->workWakeup_.pollEntry());
    // Cleared before the look at the stop and at the work: a stop or any
    // other request made after the clear ends this turn's wait, whereas one
    // made between a look at the stop and a later clear would be lost and
    // leave the thread waiting for ever.
    model->workWakeup_.clear();
    if (q5Kernel_WaitForSingleObject(model->workStop_, 0) != platform::WaitTimeout) break;
    uint32_t woke = model->workTurn();
    uint32_t now = GetTickMs();
    if (now - woke > kStallReportMs)
      LogInfo("[NetTCPNBlock::WorkThread]frame time:%d---------------------------------\r\n",
              static_cast<int>(now - woke));
  }
  LogInfo("[NetTCPNBlock:WorkThread]: Other thread terminate our thread!\r\n");
  return 0;
}

// One turn: destroy the records given up, wait until a connection has
// bytes, a connect ends, a peer connects or the wake-up comes (connect
// time-outs bound the wait), read what arrived, then complete connects and
// accepts. The thread has cleared the wake-up before the turn, so every piece
// of work is looked at after the clear: a destroy posted after the last turn's
// look but before the clear is done here rather than left to a wake-up that
// the clear has already taken.
uint32_t NetTCPNBlock::workTurn() {
  processDestroys();
  std::vector<NetInfoNBlock*> records;
  std::vector<platform::SocketPoll> polls;
  {
    ScopedLock guard(connectionsLock_);
    for (const bxMPID& handle : connections_) {
      auto* info = static_cast<NetInfoNBlock*>(getNetInfo(handle));
      if (!info || !info->receiving || info->state == NETINFO_CLOSED) continue;
      records.push_back(info);
      polls.push_back({info->heldSocket, true, false, false, false, false});
    }
  }
  int timeoutMs = watchListenAndConnects(polls);
  uint32_t start = GetTickMs();
  workWaitsIdle_.store(timeoutMs < 0);
  int ready = platform::pollSockets(polls.data(), polls.size(), timeoutMs);
  workWaitsIdle_.store(false);
  uint32_t woke = GetTickMs();
  if (timeoutMs >= 0 && woke - start > static_cast<uint32_t>(timeoutMs) + kStallReportMs)
    LogInfo("[NetTCPNBlock::WorkThread]after SleepEx time:%d------------------------------\r\n",
            static_cast<int>(woke - start));
  if (ready > 0) receiveReady(polls, records);
  processConnecting();
  acceptFailed_ = !processAccept();
  uint32_t elapsed = GetTickMs() - woke;
  if (elapsed > kStallReportMs)
    LogInfo(
        "[NetTCPNBlock::WorkThread]before processToSend time:%d------------------------------\r\n",
        static_cast<int>(elapsed));
  postReceives();
  return woke;
}

// Records are destroyed on this thread only, so every socket watched here
// stays open through the poll. A listening socket closed meanwhile wakes the
// poll through listen_stop; the poll's word on it is not used.
int NetTCPNBlock::watchListenAndConnects(std::vector<platform::SocketPoll>& polls) {
  uint32_t wait = acceptFailed_ ? kAcceptRetryMs : 0xFFFFFFFFu;
  {
    ScopedLock guard(listenLock_);
    if (listenSocket_ != platform::InvalidSocket && !acceptFailed_)
      polls.push_back({listenSocket_, true, false, false, false, false});
  }
  {
    ScopedLock guard(connectingLock_);
    uint32_t now = GetTickMs();
    uint32_t limit = connectTimeoutMs_.load();
    for (const auto& [handle, tick] : pendingConnects_) {
      auto* info = static_cast<NetInfoNBlock*>(getNetInfo(handle));
      if (info && info->state != NETINFO_CLOSED)
        polls.push_back({info->heldSocket, false, true, false, false, false});
      uint32_t age = now - tick;
      wait = std::min({wait, age >= limit ? 0 : limit - age, kLongestConnectWaitMs});
    }
  }
  polls.push_back(workWakeup_.pollEntry());
  return wait == 0xFFFFFFFFu ? -1 : static_cast<int>(wait);
}

// A readable connection is read until it has nothing more (at most a few
// receives, so one busy connection cannot starve the others).
void NetTCPNBlock::receiveReady(std::vector<platform::SocketPoll>& polls,
                                const std::vector<NetInfoNBlock*>& records) {
  constexpr int kReceivesPerTurn = 8;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!polls[i].readable) continue;
    for (int n = 0; n < kReceivesPerTurn; ++n)
      if (!records[i]->receiving || records[i]->state == NETINFO_CLOSED || !onReceive(records[i]))
        break;
  }
}

// Reads what fits in the record's buffer and runs the framing; true when a
// full-sized read suggests more is waiting. A receive never asks for more
// than the room left behind an incomplete packet.
bool NetTCPNBlock::onReceive(NetInfoNBlock* info) {
  size_t room = kRecvBufferSize - static_cast<size_t>(info->recvWritePos - info->recvBuffer);
  size_t ask = std::min<size_t>(room, kMaxPackSize);
  long n = platform::receiveBytes(info->heldSocket, info->recvWritePos, ask);
  if (n < 0 && platform::lastSocketError() == platform::SocketWouldBlock) return false;
  if (n <= 0) {
    int code = n == 0 ? 0 : platform::lastSocketError();
    if (info->state != NETINFO_CLOSED) {
      LogError("[NetTCPNBlock:OnIORecvComplete]: recv failed.\r\n");
      if (code != 0) socketError("[NetTCPNBlock:OnIORecvComplete]: recv failed.", code);
    }
    closeNetInfo(info->handle);
    info->receiving = 0;
    return false;
  }
  // Counted, and the state moved on, before the framing hands the messages
  // on: the owner that sees a message sees both.
  receiveStatistics(static_cast<uint32_t>(n));
  if (info->state == NETINFO_CONNECTED) info->state = NETINFO_RECEIVING;
  if (!combineLogicMessage(this, info, static_cast<int32_t>(n))) {
    LogError("[NetTCPNBlock::OnIORecvComplete]: combineLogicMessage failed.\r\n");
    closeNetInfo(info->handle);
    info->receiving = 0;
    return false;
  }
  return static_cast<size_t>(n) == ask;
}

void NetTCPNBlock::PostRecv(NetInfoNBlock* info) {
  info->recvPosted = 1;
  if (info->state == NETINFO_CLOSED) return;
  info->receiving = 1;
}

void NetTCPNBlock::processConnecting() {
  std::vector<std::pair<bxMPID, uint32_t>> pending;
  {
    ScopedLock guard(connectingLock_);
    pending.assign(pendingConnects_.begin(), pendingConnects_.end());
  }
  if (pending.empty()) return;
  std::vector<platform::SocketPoll> polls;
  std::vector<NetInfoNBlock*> records;
  for (const auto& entry : pending) {
    auto* info = static_cast<NetInfoNBlock*>(getNetInfo(entry.first));
    records.push_back(info);
    platform::Socket socket = info && info->state != NETINFO_CLOSED ? info->heldSocket : -1;
    polls.push_back({socket, false, true, false, false, false});
  }
  platform::pollSockets(polls.data(), polls.size(), 0);
  uint32_t now = GetTickMs();
  std::vector<bxMPID> done;
  for (size_t i = 0; i < pending.size(); ++i) {
    NetInfoNBlock* info = records[i];
    const bxMPID& handle = pending[i].first;
    if (!info || info->state == NETINFO_CLOSED) {
      done.push_back(handle);  // closed by the owner meanwhile
      continue;
    }
    bool timedOut = now - pending[i].second >= connectTimeoutMs_;
    if (!polls[i].writable && !timedOut) continue;
    done.push_back(handle);
    int code = polls[i].writable ? platform::pendingSocketError(info->heldSocket) : 0;
    if (polls[i].writable && code == 0) {
      info->state = NETINFO_CONNECTED;
      {
        ScopedLock guard(connectionsLock_);
        connections_.insert(handle);
      }
      postEvent(handle, NETEVENT_ESTABLISHED);
      PostRecv(info);
      if (firstConnectTick_.load() == 0) firstConnectTick_.store(this->now());
      continue;
    }
    if (!polls[i].writable)
      LogError("[NetTCPNBlock::processConnecting]connect timed out after %u ms.\r\n",
               now - pending[i].second);
    ScopedLock guard(connectionsLock_);
    if (info->state == NETINFO_CLOSED) continue;
    info->state = NETINFO_CLOSED;
    platform::shutdownSocket(info->heldSocket);
    info->socket = platform::InvalidSocket;
    postEvent(handle, NETEVENT_CONNECT_FAILED);
  }
  ScopedLock guard(connectingLock_);
  for (const bxMPID& handle : done) pendingConnects_.erase(handle);
}

// False when a waiting connection could not be accepted.
bool NetTCPNBlock::processAccept() {
  ScopedLock guard(listenLock_);
  if (listenSocket_ == platform::InvalidSocket) return true;
  platform::SocketPoll poll{listenSocket_, true, false, false, false, false};
  int ready = platform::pollSockets(&poll, 1, 0);
  if (ready < 0 || poll.failed) {
    postEvent(bxMPID{}, NETEVENT_LISTEN_ENDED);
    listen_stop();
    return true;
  }
  if (!poll.readable) return true;
  uint32_t address = 0;
  uint16_t port = 0;
  platform::Socket socket = platform::acceptSocket(listenSocket_, &address, &port);
  if (socket == platform::InvalidSocket) return false;
  bxMPID handle = _createNetInfo(socket);
  auto* info = static_cast<NetInfoNBlock*>(getNetInfo(handle));
  if (!info) return true;
  {
    ScopedLock connectionsGuard(connectionsLock_);
    connections_.insert(handle);
    info->state = NETINFO_CONNECTED;
    postEvent(handle, NETEVENT_ESTABLISHED);
  }
  PostRecv(info);
  if (firstConnectTick_.load() == 0) firstConnectTick_.store(now());
  std::string peer;
  addrToString(address, &peer);
  LogInfo("NetTCPNBlock::(%s:%d) accept connection from(%s:%d) new socket=%d\r\n",
          listenAddress_.c_str(), listenPort_, peer.c_str(), port, socket);
  return true;
}

// Records the owner gave up are destroyed here, where no read is under way.
void NetTCPNBlock::processDestroys() {
  ScopedLock guard(destroyLock_);
  for (const bxMPID& handle : pendingDestroys_) destroyNetInfo(handle);
  pendingDestroys_.clear();
}

void NetTCPNBlock::postReceives() {
  if (overloaded_ == 1) return;
  ScopedLock guard(connectionsLock_);
  for (const bxMPID& handle : connections_) {
    auto* info = static_cast<NetInfoNBlock*>(getNetInfo(handle));
    if (info && info->recvPosted == 0) PostRecv(info);
  }
}

}  // namespace orvix::netio
