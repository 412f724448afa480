// The select model: construction, records, listen, connect and closing.
#include "select/net_tcp_select.h"

#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogFatal;
using orvix::kernel::LogInfo;
using orvix::kernel::ScopedLock;

// Manages the connections of the select model: it creates their records, opens and closes sockets
// and starts the select thread. A connection lives as a pooled record named by a handle; live_
// lists the records not yet destroyed, while connections_ and socketSet_ hold what is open and are
// guarded by connectionsLock_. Closing a connection and destroying its record are separate steps:
// closeNetInfo() posts an event, and the owner then asks for the destruction with
// postDestroyNetInfo().
NetTCPSelect::NetTCPSelect() {
  threadBegun_ = q5Kernel_CreateSemaphore(0, 1);
  threadStop_ = q5Kernel_CreateSemaphore(0, 1);
}

NetTCPSelect::~NetTCPSelect() {
  // The stop signal goes first and the thread is waited for, so the semaphores, sets and records
  // below are torn down only after it has ended.
  q5Kernel_ReleaseSemaphore(threadStop_, 1, nullptr);
  if (selectThread_) {
    q5Kernel_WaitForSingleObject(selectThread_, platform::Infinite);
    LogInfo("[NetTCPSelect::~NetTCPSelect]: SelectThread<0x%X> ends!\r\n",
            static_cast<uint32_t>(selectThread_));
    q5Kernel_CloseHandleThread(selectThread_);
  }
  q5Kernel_CloseHandle(threadBegun_);
  q5Kernel_CloseHandle(threadStop_);
  listen_stop();
  // Closed records the owner has not destroyed yet go too, with their caches.
  for (const bxMPID& handle : std::set<bxMPID>(live_)) destroyNetInfo(handle);
  connections_.clear();
  socketSet_.clear();
}

// Takes over the socket: when the pool gives no record, the socket is closed here and the caller
// gets an empty handle.
bxMPID NetTCPSelect::_createNetInfo(platform::Socket socket) {
  NetInfoSelect* info = nullptr;
  bxMPID handle = pool_.allocate(&info);
  if (!info) {
    platform::closeSocket(socket);
    return bxMPID{};
  }
  info->owner = this;
  info->socket = socket;
  info->handle = handle;
  info->source = modelId_;
  ScopedLock guard(liveLock_);
  live_.insert(handle);
  return handle;
}

void NetTCPSelect::destroyNetInfo(const bxMPID& handle) {
  // An empty or stale handle finds no record, so destroying the same handle twice does no harm.
  if (!record(handle)) return;
  pool_.release(handle);
  // This lock is taken while connectionsLock_ or destroyLock_ may be held, so code under liveLock_
  // must not take either of them.
  ScopedLock guard(liveLock_);
  live_.erase(handle);
}

NetInfo* NetTCPSelect::getNetInfo(const bxMPID& handle) { return record(handle); }

bool NetTCPSelect::receive() {
  // The thread handle is kept until the destructor, so a model starts its select thread only once.
  if (selectThread_) return false;
  selectThread_ = q5Kernel_BeginThread(&NetTCPSelect::SelectThread, 0, this, nullptr);
  if (!selectThread_) {
    LogError("[NetTCPSelect::receive]: Start begin thread failed.\r\n");
    return false;
  }
  if (!msgQueue()) {
    LogError(
        "[NetTCPSelect::receive]: _pMsgQueue is NULL.You should use createMsgQueue first.\r\n");
    return false;
  }
  if (q5Kernel_WaitForSingleObject(threadBegun_, platform::Infinite) != platform::WaitObject0)
    LogFatal("[NetTCPSelect::receive]: wait select thread begin failed.\r\n");
  return true;
}

// The listening socket is closed again when it cannot be bound, so a later
// listen may try another address.
bool NetTCPSelect::listen(const char* ip, uint16_t port, int32_t backlog) {
  ScopedLock guard(connectionsLock_);
  if (listenSocket_ != platform::InvalidSocket) {
    LogError("[NetTCPSelect::listen] only listen once plz.\r\n");
    return false;
  }
  uint32_t address = 0;
  if (!ip || port == 0 || !platform::parseDottedAddress(ip, &address)) {
    LogError("[NetTCPSelect::listen]: Invalid params.\r\n");
    return false;
  }
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    socketError("[NetTCPSelect::listen]: Create socket.", 0);
    return false;
  }
  // The option affects only a bind made after it, so it must be set first.
  platform::setReuseAddress(socket, true);
  if (!platform::bindSocket(socket, address, port)) {
    // The error is reported before the socket is closed, since closing could replace the last
    // error that code 0 asks for.
    socketError("[NetTCPSelect::listen]: bind failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  if (!platform::listenSocket(socket, backlog)) {
    socketError("[NetTCPSelect::listen]: Listen failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  listenSocket_ = socket;
  addSocket(socket);
  return true;
}

bool NetTCPSelect::listen_stop() {
  ScopedLock guard(connectionsLock_);
  if (listenSocket_ == platform::InvalidSocket) return true;
  // The socket leaves the set before it is closed, both under the lock, so the set does not keep a
  // number the system may give out again.
  removeSocket(listenSocket_);
  platform::closeSocket(listenSocket_);
  listenSocket_ = platform::InvalidSocket;
  return true;
}

uint16_t NetTCPSelect::listeningPort() {
  ScopedLock guard(connectionsLock_);
  return listenSocket_ == platform::InvalidSocket ? 0 : platform::localPort(listenSocket_);
}

size_t NetTCPSelect::socketCount() {
  ScopedLock guard(connectionsLock_);
  return socketSet_.size();
}

// The caller holds connectionsLock_. A socket already present counts as added even when the set is
// full; a new one is refused once 64 are in.
bool NetTCPSelect::addSocket(platform::Socket socket) {
  for (platform::Socket present : socketSet_)
    if (present == socket) return true;
  if (socketSet_.size() >= kMaxSockets) return false;
  socketSet_.push_back(socket);
  return true;
}

void NetTCPSelect::removeSocket(platform::Socket socket) {
  for (auto it = socketSet_.begin(); it != socketSet_.end(); ++it)
    if (*it == socket) {
      // Erasing makes the iterator invalid, so the loop must end here. The other sockets keep
      // their order.
      socketSet_.erase(it);
      return;
    }
}

// The connect waits at most connectTimeoutMs_ and without connectionsLock,
// so the select thread goes on reading meanwhile. A connection that would
// find the socket set full is refused: it could never be read.
bxMPID NetTCPSelect::connect(const char* ip, uint16_t port) {
  if (!ip || port == 0) {
    LogError("[NetTCPSelect::connect]: Invalid params.\r\n");
    return bxMPID{};
  }
  bxMPID handle = createNetInfo(nullptr, 0);
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::connect]: Create NetInfo failed.\r\n");
    return bxMPID{};
  }
  uint32_t address = 0xFFFFFFFF;
  platform::parseDottedAddress(ip, &address);
  // A non-blocking connect returns at once, and a would-block error means it is still under way,
  // not that it failed.
  bool connected = platform::setNonBlocking(info->socket, true) &&
                   (platform::connectSocket(info->socket, address, port) ||
                    platform::lastSocketError() == platform::SocketWouldBlock);
  if (connected) {
    platform::SocketPoll poll{info->socket, false, true, false, false, false};
    // The poll result is 0 on a time-out, and a failed connect can also end the wait, so the
    // pending error decides. The socket then goes back to blocking mode.
    connected = platform::pollSockets(&poll, 1, static_cast<int>(connectTimeoutMs_)) == 1 &&
                platform::pendingSocketError(info->socket) == 0 &&
                platform::setNonBlocking(info->socket, false);
  }
  if (!connected) {
    LogInfo("[NetTCPSelect::connect]:Connect to %s:%d failed!\r\n", ip, port);
    // The record has not joined connections_ or the socket set yet, so destroying it is the only
    // undoing needed.
    destroyNetInfo(handle);
    return bxMPID{};
  }
  ScopedLock guard(connectionsLock_);
  if (!addSocket(info->socket)) {
    LogError("[NetTCPSelect::connect]: socket set full (%d sockets), connection refused.\r\n",
             static_cast<int>(kMaxSockets));
    destroyNetInfo(handle);
    return bxMPID{};
  }
  info->state = NETINFO_CONNECTED;
  connections_.insert(handle);
  return handle;
}

// The socket is shut down first, which ends a write under way on another
// thread; it is closed under the record's send lock, so no writer meets a
// descriptor number the system has given to something else.
bool NetTCPSelect::closeNetInfo(const bxMPID& handle) {
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::closeNetInfo]: Invalid params.\r\n");
    return false;
  }
  // A repeated close succeeds without posting a second event.
  if (info->state == NETINFO_CLOSED) return true;
  info->state = NETINFO_CLOSED;
  if (info->owner != this) {
    LogError("[NetTCPSelect::closeNetInfo]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  {
    ScopedLock guard(connectionsLock_);
    if (info->socket == platform::InvalidSocket) return false;
    LogInfo("[NetTCPSelect::closeNetInfo]: Close the pNetInfo 0x%X.\r\n", low32(info));
    connections_.erase(handle);
    removeSocket(info->socket);
    platform::shutdownSocket(info->socket);
  }
  {
    // connectionsLock_ is released before this lock is taken. A sender whose write broke calls in
    // with sendLock held and then takes connectionsLock_, so nesting them the other way here could
    // deadlock. That sender also locks sendLock again, so the lock must allow re-entry by its own
    // thread.
    ScopedLock guard(info->sendLock);
    platform::closeSocket(info->socket);
    info->socket = platform::InvalidSocket;
  }
  // The event comes last because its receiver may call postDestroyNetInfo(), which demands that
  // the socket is already invalid.
  postEvent(handle, NETEVENT_CLOSED);
  return true;
}

bool NetTCPSelect::postDestroyNetInfo(const bxMPID& handle) {
  NetInfoSelect* info = record(handle);
  if (!info) {
    LogError("[NetTCPSelect::postDestroyNetInfo]: Invalid params.\r\n");
    return false;
  }
  if (info->socket != platform::InvalidSocket)
    LogFatal(
        "[NetTCPSelect::postDestroyNetInfo]: You must use me when net event.At this time the "
        "socket of the netinfo should be INVALID_SOCKET!\r\n");
  if (info->owner != this) {
    LogError("[NetTCPSelect::postDestroyNetInfo]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  ScopedLock guard(destroyLock_);
  // Only queues the handle; destroyPending() releases the record later. The set keeps a handle
  // posted twice from being queued twice.
  pendingDestroys_.insert(handle);
  return true;
}

void NetTCPSelect::destroyPending() {
  ScopedLock guard(destroyLock_);
  // destroyNetInfo() does not touch pendingDestroys_, so the loop may call it while walking the
  // set. A handle posted meanwhile waits for the lock and stays for the next run.
  for (const bxMPID& handle : pendingDestroys_) destroyNetInfo(handle);
  pendingDestroys_.clear();
}

}  // namespace orvix::netio
