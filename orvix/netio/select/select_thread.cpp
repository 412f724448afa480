// The select model's thread: polls the socket set, reads the connections
// that have bytes, accepts, and destroys the records the owner gave back.
#include <algorithm>

#include "orvix/kernel/exception_handler.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"
#include "select/net_tcp_select.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::kernel::LogWarn;
using orvix::kernel::ScopedLock;

namespace {
constexpr int kSelectTimeoutMs = 500;
}  // namespace

unsigned NetTCPSelect::SelectThread(void* argument) {
  orvix::kernel::EnableExceptionHandler();
  auto* model = static_cast<NetTCPSelect*>(argument);
  q5Kernel_ReleaseSemaphore(model->threadBegun_, 1, nullptr);
  LogInfo("[NetTCPSelect:SelectThread]: Begin select thread.\r\n");
  while (q5Kernel_WaitForSingleObject(model->threadStop_, 1) == platform::WaitTimeout)
    model->selectTurn();
  LogInfo("[NetTCPSelect:SelectThread]: Other thread terminate our thread!\r\n");
  return 1;
}

// A pause that a stop request ends early; the request stays for the loop.
void NetTCPSelect::pauseTurn(uint32_t milliseconds) {
  if (q5Kernel_WaitForSingleObject(threadStop_, milliseconds) == platform::WaitObject0)
    q5Kernel_ReleaseSemaphore(threadStop_, 1, nullptr);
}

// The poll runs on a copy of the set without connectionsLock, so connects,
// sends and closes on other threads never wait for it. A socket that was
// closed meanwhile is no longer in the connections when the turn reads, and
// reads never wait, so a descriptor number reused in between costs nothing.
void NetTCPSelect::selectTurn() {
  destroyPending();
  std::vector<platform::SocketPoll> polls;
  {
    ScopedLock guard(connectionsLock_);
    for (platform::Socket socket : socketSet_)
      polls.push_back({socket, true, false, false, false, false});
  }
  if (polls.empty()) {
    pauseTurn(100);
    return;
  }
  int ready = platform::pollSockets(polls.data(), polls.size(), kSelectTimeoutMs);
  if (ready < 0) {
    socketError("[NetTCPSelect:SelectThread]: select failed.", 0);
    return;
  }
  if (ready == 0) return;
  std::set<platform::Socket> readable;
  for (const platform::SocketPoll& poll : polls)
    if (poll.readable) readable.insert(poll.socket);
  std::vector<bxMPID> toClose;
  int handled = 0;
  {
    ScopedLock guard(connectionsLock_);
    readReady(readable, &toClose, &handled);
    if (listenSocket_ != platform::InvalidSocket && readable.count(listenSocket_)) {
      ++handled;
      acceptOne();
    }
  }
  for (const bxMPID& handle : toClose) closeNetInfo(handle);
  if (ready > handled) {
    LogWarn("[NetTCPSelect:SelectThread]: Message queue has not enough space!!!!!!\r\n.");
    pauseTurn(500);
  }
}

// Each read asks for the room left in the receive buffer (at most one
// packet), so it never runs past the buffer.
void NetTCPSelect::readReady(const std::set<platform::Socket>& ready, std::vector<bxMPID>* toClose,
                             int* handled) {
  for (auto it = connections_.begin(); it != connections_.end();) {
    NetInfoSelect* info = record(*it);
    if (!info || info->owner != this) {
      it = connections_.erase(it);
      continue;
    }
    const bxMPID handle = *it++;
    if (!ready.count(info->socket)) continue;
    ++*handled;
    size_t held = static_cast<size_t>(info->recvWritePos - info->recvBuffer);
    size_t room = std::min<size_t>(kRecvBufferSize - held, kMaxPackSize);
    long n = platform::receiveNoWait(info->socket, info->recvWritePos, room);
    if (n < 0 && platform::lastSocketError() == platform::SocketWouldBlock) continue;
    if (n <= 0) {
      int code = n < 0 ? platform::lastSocketError() : 0;
      LogError(
          "[NetTCPSelect:SelectThread]: recv failed,check the reason below. n_bytetransf= %d, "
          "WSAGetLastError()= %d\r\n",
          static_cast<int>(n), code);
      socketError("[NetTCPSelect:SelectThread]: recv failed.", code);
      toClose->push_back(handle);
      continue;
    }
    if (!combineLogicMessage(this, info, static_cast<int32_t>(n))) toClose->push_back(handle);
  }
}

// A connection that would not fit the socket set is closed at once: kept,
// it would never be read.
bool NetTCPSelect::acceptOne() {
  platform::Socket socket = platform::acceptSocket(listenSocket_, nullptr, nullptr);
  if (socket == platform::InvalidSocket) {
    socketError("[NetTCPSelect:SelectThread]: accept failed.", 0);
    listen_stop();
    return false;
  }
  if (socketSet_.size() >= kMaxSockets) {
    LogError("[NetTCPSelect:SelectThread]: socket set full (%d sockets), connection refused.\r\n",
             static_cast<int>(kMaxSockets));
    platform::closeSocket(socket);
    return false;
  }
  bxMPID handle = _createNetInfo(socket);
  if (handle == bxMPID{}) return false;
  addSocket(socket);
  connections_.insert(handle);
  postEvent(handle, NETEVENT_ESTABLISHED);
  return true;
}

}  // namespace orvix::netio
