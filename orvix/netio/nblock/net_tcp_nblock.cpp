// The non-blocking model: construction, records, connect, listen and close.
#include "nblock/net_tcp_nblock.h"

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::kernel::ScopedLock;

NetInfoNBlock::~NetInfoNBlock() {
  if (heldSocket != socket) platform::closeSocket(heldSocket);
}

// Each thread's stop semaphore exists before the thread starts: its first
// wait is on it.
NetTCPNBlock::NetTCPNBlock() {
  createTick_ = now();
  sendPool_.init(0);
  workStop_ = q5Kernel_CreateSemaphore(0, 1);
  workThread_ = q5Kernel_BeginThread(&NetTCPNBlock::WorkThread, 0, this, nullptr);
  sendStop_ = q5Kernel_CreateSemaphore(0, 1);
  sendThread_ = q5Kernel_BeginThread(&NetTCPNBlock::SendThread, 0, this, nullptr);
}

NetTCPNBlock::~NetTCPNBlock() {
  q5Kernel_ReleaseSemaphore(sendStop_, 1, nullptr);
  wakeSender();
  q5Kernel_WaitForSingleObject(sendThread_, platform::Infinite);
  q5Kernel_CloseHandle(sendThread_);
  q5Kernel_CloseHandle(sendStop_);
  q5Kernel_ReleaseSemaphore(workStop_, 1, nullptr);
  wakeWorker();
  q5Kernel_WaitForSingleObject(workThread_, platform::Infinite);
  q5Kernel_CloseHandle(workThread_);
  q5Kernel_CloseHandle(workStop_);
  if (listenSocket_ != platform::InvalidSocket) {
    LogInfo("NetTCPNBlock::listen_stop(%s:%d) socket = %d\r\n", listenAddress_.c_str(), listenPort_,
            listenSocket_);
    platform::closeSocket(listenSocket_);
  }
  // Buffers still listed go with their pools; records still alive are
  // destroyed so their sockets close.
  std::set<bxMPID> alive = connections_;
  alive.insert(pendingDestroys_.begin(), pendingDestroys_.end());
  for (const auto& pending : pendingConnects_) alive.insert(pending.first);
  for (const bxMPID& handle : alive)
    if (pool_[handle]) pool_.release(handle);
}

bxMPID NetTCPNBlock::_createNetInfo(platform::Socket socket) {
  applySocketOptions(socket);
  NetInfoNBlock* info = nullptr;
  bxMPID handle = pool_.allocate(&info);
  if (!info) {
    platform::closeSocket(socket);
    return bxMPID{};
  }
  info->handle = handle;
  info->socket = socket;
  info->heldSocket = socket;
  info->owner = this;
  info->source = modelId_;
  if (!platform::setNonBlocking(socket, true)) {
    socketError("[NetTCPNBlock::createNetInfo]: ioctlsocket FIONBIO failed", 0);
    destroyNetInfo(handle);
    return bxMPID{};
  }
  return handle;
}

// The send thread may be waiting for room on the socket that closes here.
void NetTCPNBlock::destroyNetInfo(const bxMPID& handle) {
  {
    ScopedLock guard(ioLock_);
    if (pool_[handle]) pool_.release(handle);
  }
  wakeSender();
}

void NetTCPNBlock::wakeWorker() { workWakeup_.signal(); }

void NetTCPNBlock::setConnectTimeout(uint32_t milliseconds) {
  connectTimeoutMs_ = milliseconds;
  wakeWorker();  // a connect under way may be due sooner now
}

NetInfo* NetTCPNBlock::getNetInfo(const bxMPID& handle) {
  if (handle == bxMPID{}) return nullptr;
  return pool_[handle];
}

bxMPID NetTCPNBlock::connect(const char* ip, uint16_t port) {
  if (!ip || port == 0) {
    LogError("[NetTCPNBlock::connect]: Invalid params.\r\n");
    return bxMPID{};
  }
  bxMPID handle = createNetInfo(nullptr, 0);
  NetInfo* info = getNetInfo(handle);
  if (!info) {
    LogError("[NetTCPNBlock::connect]: Create NetInfo failed.\r\n");
    return bxMPID{};
  }
  uint32_t address = 0xFFFFFFFF;  // a malformed text: the broadcast address, refused
  platform::parseDottedAddress(ip, &address);
  int code = platform::SocketWouldBlock;
  if (!platform::connectSocket(info->socket, address, port)) code = platform::lastSocketError();
  if (code != platform::SocketWouldBlock) {
    socketError("[NetTCPNBlock::connect]: Connect failed.Maybe the service on server is not open.",
                code);
    destroyNetInfo(handle);
    return bxMPID{};
  }
  // An immediate success is completed by the work thread like one under way.
  info->state = NETINFO_CONNECTING;
  {
    ScopedLock guard(connectingLock_);
    pendingConnects_[handle] = orvix::kernel::GetTickMs();
  }
  wakeWorker();
  return handle;
}

bool NetTCPNBlock::listen(const char* ip, uint16_t port, int32_t backlog) {
  ScopedLock guard(listenLock_);
  if (listenSocket_ != platform::InvalidSocket) {
    LogError("[NetTCPNBlock::listen] only listen once plz.\r\n");
    return false;
  }
  uint32_t address = 0;
  if (!ip || port == 0 || !platform::parseDottedAddress(ip, &address)) {
    LogError("[NetTCPNBlock::listen]: Invalid params.\r\n");
    return false;
  }
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    socketError("[NetTCPNBlock::listen]: Create socket.", 0);
    return false;
  }
  platform::setReuseAddress(socket, true);
  applySocketOptions(socket);
  if (!platform::bindSocket(socket, address, port)) {
    socketError("[NetTCPNBlock::listen]: bind failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  if (!platform::listenSocket(socket, backlog)) {
    socketError("[NetTCPNBlock::listen]: Listen failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  listenAddress_ = ip;
  listenPort_ = port;
  listenSocket_ = socket;
  LogInfo("NetTCPNBlock::listen(%s:%d) socket=%d\r\n", ip, port, socket);
  wakeWorker();
  return true;
}

bool NetTCPNBlock::listen_stop() {
  ScopedLock guard(listenLock_);
  if (listenSocket_ == platform::InvalidSocket) return true;
  LogInfo("NetTCPNBlock::listen_stop(%s:%d) socket = %d\r\n", listenAddress_.c_str(), listenPort_,
          listenSocket_);
  platform::closeSocket(listenSocket_);
  listenSocket_ = platform::InvalidSocket;
  wakeWorker();  // its poll may still watch the closed socket
  return true;
}

uint16_t NetTCPNBlock::listeningPort() const { return listenPort_; }

bool NetTCPNBlock::closeNetInfo(const bxMPID& handle) {
  NetInfo* info = getNetInfo(handle);
  if (!info) {
    LogError("[NetTCPNBlock::closeNetInfo]: Invalid params.\r\n");
    return false;
  }
  if (info->owner != this) {
    LogError("[NetTCPNBlock::closeNetInfo]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  ScopedLock guard(connectionsLock_);
  if (info->state == NETINFO_CLOSED) return true;
  info->state = NETINFO_CLOSED;
  if (info->socket == platform::InvalidSocket) return false;
  LogInfo("[NetTCPNBlock::closeNetInfo]: Close the pNetInfo 0x%X.\r\n",
          static_cast<unsigned>(reinterpret_cast<uintptr_t>(info)));
  // Shutting down wakes the other threads; the descriptor itself closes with
  // the record on the work thread.
  platform::shutdownSocket(info->socket);
  info->socket = platform::InvalidSocket;
  postEvent(handle, NETEVENT_CLOSED);
  wakeSender();  // entries waiting for room on it are dropped at once
  return true;
}

bool NetTCPNBlock::postDestroyNetInfo(const bxMPID& handle) {
  {
    ScopedLock guard(connectionsLock_);
    connections_.erase(handle);
  }
  {
    ScopedLock guard(destroyLock_);
    pendingDestroys_.insert(handle);
  }
  wakeWorker();
  return true;
}

}  // namespace orvix::netio
