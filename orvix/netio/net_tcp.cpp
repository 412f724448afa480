// The transport base: connection creation and closing, the queue and its
// semaphore, broadcast targets and the defaults of the model operations.
#include "orvix/netio/net_tcp.h"

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::ScopedLock;

NetInfo::~NetInfo() { platform::closeSocket(socket); }

NetTCP::NetTCP() = default;

NetTCP::~NetTCP() {
  if (msgSemaphore_) q5Kernel_CloseHandle(msgSemaphore_);
}

bxMPID NetTCP::_createNetInfo(platform::Socket) { return bxMPID{}; }

bxMPID NetTCP::createNetInfo(const char* ip, uint16_t port) {
  if (port != 0 && !ip) {
    LogError("[NetTCP::createNetInfo]: nPort is not 0, so sIP can not be NULL.\r\n");
    return bxMPID{};
  }
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    socketError("[NetTCP::createNetInfo]: Create socket.", 0);
    return bxMPID{};
  }
  applySocketOptions(socket);
  if (port != 0) {
    platform::setReuseAddress(socket, true);
    uint32_t address = 0xFFFFFFFF;  // what a malformed text binds to: refused
    platform::parseDottedAddress(ip, &address);
    if (!platform::bindSocket(socket, address, port)) {
      socketError("[NetTCP::createNetInfo]: bind failed.", 0);
      platform::closeSocket(socket);
      return bxMPID{};
    }
  }
  return _createNetInfo(socket);
}

void NetTCP::destroyNetInfo(const bxMPID&) {}

bool NetTCP::netInfoClosed(NetInfo* info) { return closeNetInfo(info->handle); }

bool NetTCP::listen(const char*, uint16_t, int32_t) { throw this; }
bool NetTCP::listen_stop() { throw this; }
bxMPID NetTCP::connect(const char*, uint16_t) { throw this; }
bool NetTCP::send(const bxMPID&, const void*, uint32_t) { throw this; }
bool NetTCP::receive() { throw this; }
bool NetTCP::broadcast(const void*, uint32_t) { throw this; }

NetInfo* NetTCP::getNetInfo(const bxMPID&) { return nullptr; }
uint64_t NetTCP::netInfoReleases() { return 0; }
PerIODataSend* NetTCP::send_begin(const bxMPID&, uint8_t**, uint32_t) { return nullptr; }
bool NetTCP::send_end(const bxMPID&, PerIODataSend*) { return false; }
PerIODataSend* NetTCP::broadcast_begin(uint8_t**, uint32_t) { return nullptr; }
bool NetTCP::broadcast_end(PerIODataSend*) { return false; }

void NetTCP::clearBroadcastTargets() {
  ScopedLock guard(lock_);
  broadcastTargets_.clear();
}

void NetTCP::addBroadcastTarget(const bxMPID& handle) {
  ScopedLock guard(lock_);
  broadcastTargets_.push_back(handle);
}

void NetTCP::setBroadcastTargets(const std::list<bxMPID>& targets) {
  ScopedLock guard(lock_);
  if (&targets != &broadcastTargets_) broadcastTargets_ = targets;
}

std::list<bxMPID> NetTCP::takeBroadcastTargets() {
  ScopedLock guard(lock_);
  return std::move(broadcastTargets_);
}

bool NetTCP::closeNetInfo(const bxMPID& handle) {
  NetInfo* info = getNetInfo(handle);
  if (!info) {
    LogError("[NetTCP::closeNetInfo]: Invalid params.\r\n");
    return false;
  }
  if (info->state == NETINFO_CLOSED) return true;
  info->state = NETINFO_CLOSED;
  if (info->owner != this) {
    LogError("[NetTCP::closeNetInfo]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  if (info->socket == platform::InvalidSocket) return false;
  platform::shutdownSocket(info->socket);
  if (!platform::setLinger(info->socket, true, 15))
    socketError("[NetTCP::closeNetInfo]setsockopt Linger error", 0);
  platform::closeSocket(info->socket);
  info->socket = platform::InvalidSocket;
  postEvent(handle, NETEVENT_CLOSED);
  return true;
}

bool NetTCP::postDestroyNetInfo(const bxMPID&) { return false; }

bool NetTCP::acceptsId(uint16_t id) { return idFilter_ == 0 || idFilter_ == id; }

bool NetTCP::initialize() { return true; }

// A replaced queue is kept until the transport goes: a model's thread may
// still be writing into it, and what it holds is dropped either way.
bool NetTCP::createMsgQueue(uint32_t, uint32_t queueBytes) {
  auto queue = std::make_unique<tsMemoryQueueEx>(queueBytes);
  _pMsgQueue.store(queue.get());
  if (ownedQueue_) retiredQueues_.push_back(std::move(ownedQueue_));
  ownedQueue_ = std::move(queue);
  if (!msgSemaphore_) msgSemaphore_ = q5Kernel_CreateSemaphore(0, 1);
  return true;
}

void NetTCP::setSocketOptions(int32_t recvBufSize, int32_t sendBufSize, uint8_t noDelay) {
  recvBufSize_ = recvBufSize;
  sendBufSize_ = sendBufSize;
  noDelay_ = noDelay;
}

// A size of 0 asks this system for its smallest buffer, which would cap a
// loopback stream at a few kilobytes per turn; 0 keeps the system default.
void NetTCP::applySocketOptions(platform::Socket socket) {
  if (recvBufSize_ > 0) platform::setReceiveBufferSize(socket, recvBufSize_);
  if (sendBufSize_ > 0) platform::setSendBufferSize(socket, sendBufSize_);
  platform::setNoDelay(socket, noDelay_ != 0);
}

void NetTCP::logInvalidSend(const char* model) {
  LogError("[%s::send]: Invalid params..\r\n", model);
}

void NetTCP::postEvent(const bxMPID& handle, NetEvent code) {
  tsMemoryQueueEx* queue = _pMsgQueue.load();
  if (!queue) return;
  uint8_t payload[3] = {0, 0, code};
  uint32_t header = 3;
  queue->writePacket(payload, &header, &handle, 1);
  q5Kernel_ReleaseSemaphore(msgSemaphore_, 1, nullptr);
}

bool NetTCP::queuePacket(const bxMPID& handle, uint32_t header, const uint8_t* payload) {
  if (_pMsgQueue.load()->writePacket(payload, &header, &handle, 0) == 0) return false;
  q5Kernel_ReleaseSemaphore(msgSemaphore_, 1, nullptr);
  return true;
}

}  // namespace orvix::netio
