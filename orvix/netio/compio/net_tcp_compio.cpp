// The completion-port model: construction, records, listening, accepting,
// closing and destruction.
#include "compio/net_tcp_compio.h"

#include <algorithm>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"

namespace orvix::netio {

using orvix::kernel::LogError;
using orvix::kernel::LogFatal;
using orvix::kernel::LogInfo;
using orvix::kernel::ScopedLock;

namespace {

// The longest single wait of the accept thread. A wait that runs out is no error: the loop looks
// at stopping_ and polls again.
constexpr uint32_t kAcceptWaitMs = 30000;

// value starts as the fallback. A failed lookup is logged only when the caller gave a line for it,
// so LOG_IOCP_INTERVAL falls back silently while CompIONetInfoPool says so.
int32_t configured(const char* name, int32_t fallback, const char* missingLine = nullptr) {
  int32_t value = fallback;
  if (!orvix::kernel::CoreConfig::instance().tryGetIntegerVar(name, &value) && missingLine)
    LogError("%s", missingLine);
  return value;
}

}  // namespace

NetTCPCompIO::NetTCPCompIO() {
  statInterval_ = static_cast<uint32_t>(configured("LOG_IOCP_INTERVAL", 60000));
  maxSendMsgTime_ = configured("MAX_SEND_MSG_TIME", 5000);
  maxPerIORef_ = configured("MAX_PER_IO_REF", 750);
  netInfoPoolSize_ =
      configured("CompIONetInfoPool", 512,
                 "[NetTCPCompIO::NetTCPCompIO] can not get integer CompIONetInfoPool.\r\n");
  // A negative setting is raised to 0 before the cast; -1 would otherwise become 4294967295
  // records.
  pool_.sizing(static_cast<uint32_t>(std::max(netInfoPoolSize_, 0)));
  sendPoolSize_ =
      configured("CompIOSendPool", 512,
                 "[NetTCPCompIO::NetTCPCompIO] can not get integer CompIOSendPool.\r\n");
  sendPool_.init(sendPoolSize_);
}

// Work threads end by close requests before the port goes; records still
// alive leave the port and close their sockets.
NetTCPCompIO::~NetTCPCompIO() {
  // Accepting stops first, so no new connection arrives while the work threads are being ended.
  listen_stop();
  stopWorkThreads();
  std::set<bxMPID> alive;
  {
    std::lock_guard<std::mutex> guard(liveLock_);
    // The set is copied because destroyNetInfo takes liveLock_ itself and erases from live_;
    // walking live_ under the lock would deadlock, and walking it without would break the
    // iterator.
    alive = live_;
  }
  for (const bxMPID& handle : alive) destroyNetInfo(handle);
  port_.reset();
}

// Makes a record and enters it in live_, which is how the destructor finds records nobody
// destroyed. With InvalidSocket the record's socket field is left as the pool delivered it.
bxMPID NetTCPCompIO::_createNetInfo(platform::Socket socket) {
  NetInfoIOCP* info = nullptr;
  bxMPID handle = pool_.allocate(&info);
  if (!info) LogFatal("[NetTCPCompIO::_createNetInfo]: System memory is not sufficient.\r\n");
  info->handle = handle;
  info->owner = this;
  info->source = modelId_;
  if (socket != platform::InvalidSocket) info->socket = socket;
  std::lock_guard<std::mutex> guard(liveLock_);
  live_.insert(handle);
  return handle;
}

void NetTCPCompIO::destroyNetInfo(const bxMPID& handle) {
  NetInfoIOCP* info = record(handle);
  if (!info) {
    LogError("[NetTCPCompIO::destroyNetInfo]Cant find netinfo(Key=%d, Index=%d)\r\n", handle.key,
             handle.index);
    return;
  }
  // The socket leaves the port while the record still exists, because the record's address is the
  // key it was associated with.
  if (info->socket != platform::InvalidSocket && port_) port_->dissociate(info->socket);
  // Queued buffers have not reached the port, so no completion will ever hand them back; they have
  // to be given up here.
  for (PerIODataSend* buffer : info->sendQueue) destroyPerIODataSend(buffer);
  info->sendQueue.clear();
  pool_.release(handle);
  std::lock_guard<std::mutex> guard(liveLock_);
  live_.erase(handle);
}

NetInfo* NetTCPCompIO::getNetInfo(const bxMPID& handle) { return record(handle); }

uint16_t NetTCPCompIO::listeningPort() {
  ScopedLock guard(listenLock_);
  // 0 means not listening. The lock keeps listen_stop from closing the socket between the test and
  // the query.
  return listenSocket_ == platform::InvalidSocket ? 0 : platform::localPort(listenSocket_);
}

// Binds, then makes sure of the port and the work threads, and only then listens and starts
// accepting. Each failure closes the new socket but keeps a port or threads already made, so a
// later attempt reuses them.
bool NetTCPCompIO::listen(const char* ip, uint16_t port, int32_t backlog) {
  ScopedLock guard(listenLock_);
  // listened_ is set only on success and never cleared: a failed listen may be tried again, but
  // after a successful one even listen_stop does not allow a second.
  if (listened_ || listenSocket_ != platform::InvalidSocket) {
    LogError("[NetTCPCompIO::listen]: CompIO model can only listen once.\r\n");
    return false;
  }
  uint32_t address = 0;
  if (!ip || port == 0) {
    LogError("[NetTCPCompIO::listen]: Invalid params.\r\n");
    return false;
  }
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    socketError("[NetTCPCompIO::listen]: Create socket.", 0);
    return false;
  }
  // Address reuse has to be set before the bind to have an effect on it.
  platform::setReuseAddress(socket, true);
  if (!platform::parseDottedAddress(ip, &address) || !platform::bindSocket(socket, address, port)) {
    socketError("[NetTCPCompIO::listen]: bind failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  // A port handed in through useIoPort is kept; the system's is made only when there is none.
  if (!port_) port_ = makeSystemPort();
  if (!port_) {
    platform::closeSocket(socket);
    LogError("[NetTCPCompIO::listen]: Create completion port failed.\r\n");
    return false;
  }
  if (workThreads_.empty() && !startWorkThreads()) {
    platform::closeSocket(socket);
    return false;
  }
  if (!platform::listenSocket(socket, backlog)) {
    socketError("[NetTCPCompIO::listen]: Listen failed.", 0);
    platform::closeSocket(socket);
    return false;
  }
  // The accept thread reads listenSocket_ and stopping_ as soon as it runs, so both are set before
  // it is started.
  listenSocket_ = socket;
  listened_ = true;
  stopping_ = false;
  listenStartTick_ = now();
  acceptThread_ = q5Kernel_BeginThread(&NetTCPCompIO::AccetpThread, 0, this, nullptr);
  LogInfo("[NetTCPCompIO::listen] listen start. socket = %d\r\n", socket);
  return true;
}

// Each thread reads its index before the next one starts.
bool NetTCPCompIO::startWorkThreads() {
  _nCountWorkThread = static_cast<int32_t>(2 * platform::processorCount());
  if (_nCountWorkThread == 0)
    LogFatal("[NetTCPCompIO::listen]: _nCountWorkThread == 0? impossible!\r\n");
  for (int32_t i = 0; i < _nCountWorkThread; ++i) {
    // One semaphore per thread, created at 0, so the wait below lasts until that thread signals.
    // startingIndex_ is shared by all of them and must not move on to i + 1 earlier.
    startSemaphores_.push_back(q5Kernel_CreateSemaphore(0, 1));
    startingIndex_ = i;
    workThreads_.push_back(q5Kernel_BeginThread(&NetTCPCompIO::WorkThread, 0, this, nullptr));
    if (q5Kernel_WaitForSingleObject(startSemaphores_[i], platform::Infinite) !=
        platform::WaitObject0)
      LogFatal("[NetTCPCompIO::listen]: wait work thread[%d] begin failed.\r\n", i);
  }
  return true;
}

void NetTCPCompIO::stopWorkThreads() {
  if (workThreads_.empty()) return;
  // A close request ends just the one thread that takes it, so as many are posted as there are
  // threads: 8 processors give 16 threads and 16 requests.
  for (size_t i = 0; i < workThreads_.size(); ++i) {
    PerIODataClose* request = nullptr;
    {
      // closePool_ is built with LockNull and does no locking of its own; this mutex stands in for
      // it.
      std::lock_guard<std::mutex> guard(closePoolLock_);
      bxMPID id = closePool_.allocate(&request);
      request->_OperationType = IO_CLOSE;
      request->id = id;
    }
    port_->post(0, request, 0);
  }
  // The handles are closed only after every thread has ended, and the cleared lists make a second
  // call return at once.
  q5Kernel_WaitForAllObjects(workThreads_.data(), workThreads_.size(), platform::Infinite);
  for (platform::Handle thread : workThreads_) q5Kernel_CloseHandleThread(thread);
  for (platform::Handle semaphore : startSemaphores_) q5Kernel_CloseHandle(semaphore);
  workThreads_.clear();
  startSemaphores_.clear();
}

// The accept thread is told first and the socket shut down, which ends its
// wait; the descriptor is closed only after the thread has gone.
bool NetTCPCompIO::listen_stop() {
  ScopedLock guard(listenLock_);
  // Without a listening socket there is nothing to stop, so the destructor may call this after an
  // explicit stop.
  if (listenSocket_ == platform::InvalidSocket) return true;
  stopping_ = true;
  platform::shutdownSocket(listenSocket_);
  q5Kernel_WaitForSingleObject(acceptThread_, platform::Infinite);
  q5Kernel_CloseHandleThread(acceptThread_);
  acceptThread_ = 0;
  platform::closeSocket(listenSocket_);
  // The accept thread reads listenSocket_ without listenLock_, so the field changes only once that
  // thread is gone.
  listenSocket_ = platform::InvalidSocket;
  return true;
}

// Polls and accepts until stopping_ is set or the poll fails. Both ways out post
// NETEVENT_LISTEN_ENDED with the zero handle, since the event belongs to no connection.
unsigned NetTCPCompIO::AccetpThread(void* argument) {
  auto* model = static_cast<NetTCPCompIO*>(argument);
  LogInfo("[NetTCPCompIO::AccetpThread]: Begin accept thread.\r\n");
  for (;;) {
    platform::SocketPoll poll{model->listenSocket_, true, false, false, false, false};
    int ready = platform::pollSockets(&poll, 1, static_cast<int>(kAcceptWaitMs));
    if (ready < 0) {
      socketError("[NetTCPCompIO::AccetpThread]: select failed.", 0);
      model->postEvent(bxMPID{}, NETEVENT_LISTEN_ENDED);
      return 1;
    }
    // Tested before ready, because the shutdown in listen_stop also wakes the poll and there is
    // then no connection to accept.
    if (model->stopping_) break;
    if (ready == 0) continue;
    // A failed accept alone does not end the thread; one client lost before it was accepted must
    // not stop the listening.
    if (!model->acceptOne() && model->stopping_) break;
  }
  model->postEvent(bxMPID{}, NETEVENT_LISTEN_ENDED);
  LogError("[NetTCPCompIO::AccetpThread]: Listen port closed.accept thread end.....\r\n");
  return 0;
}

// Accepted sockets keep the system's buffer sizes: this system has no
// unbuffered mode, and a size of 0 would only throttle the connection.
bool NetTCPCompIO::acceptOne() {
  platform::Socket socket = platform::acceptSocket(listenSocket_, nullptr, nullptr);
  if (socket == platform::InvalidSocket) {
    // The code is fetched at once, before another socket call can replace it.
    int code = platform::lastSocketError();
    if (!stopping_) socketError("[NetTCPCompIO::AccetpThread]: accept failed.", code);
    return false;
  }
  if (adoptConnection(socket) == bxMPID{})
    socketError("[NetTCPCompIO::AccetpThread] CreateIoCompletionPort error", 0);
  // True even when the port refused the socket: adoptConnection has closed it by then, and only
  // that one connection is lost.
  return true;
}

// Takes over the socket in either case: on failure it is closed here and the record withdrawn, so
// the caller must not close it again.
bxMPID NetTCPCompIO::adoptConnection(platform::Socket socket) {
  bxMPID handle = _createNetInfo(socket);
  NetInfoIOCP* info = record(handle);
  // The record's address serves as the completion key, so the record must outlive the socket's
  // stay in the port.
  if (!port_ || !port_->associate(socket, reinterpret_cast<uintptr_t>(info))) {
    info->socket = platform::InvalidSocket;  // not joined: nothing to leave
    pool_.release(handle);
    platform::closeSocket(socket);
    std::lock_guard<std::mutex> guard(liveLock_);
    live_.erase(handle);
    return bxMPID{};
  }
  // State and established event come before the first receive. Once that is posted, a work thread
  // may see it end at once, and a closed event must not overtake the established one.
  info->lastRecvTick = now();
  info->state = NETINFO_CONNECTED;
  postEvent(handle, NETEVENT_ESTABLISHED);
  PostRecv(info);
  return handle;
}

// Closing shuts the socket down; the posted operations then end with 0
// bytes or errors, and the last of them posts the closed event.
bool NetTCPCompIO::closeNetInfo(const bxMPID& handle) {
  NetInfoIOCP* info = record(handle);
  if (!info) return false;
  bool last = false;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    // A repeated close reports success and does nothing more.
    if (info->state == NETINFO_CLOSED) return true;
    info->state = NETINFO_CLOSED;
    if (info->owner != this) {
      LogError("[NetTCPCompIO::closeNetInfo]: The pNetInfo is not managed by me.\r\n");
      return false;
    }
    if (info->socket == platform::InvalidSocket) return false;
    platform::shutdownSocket(info->socket);
    // With a receive still posted _nPerIORef is at least 1, and the thread that ends the last
    // operation finishes the close. At 0 no completion will come, so this call must do it;
    // closedPosted, claimed under the lock, keeps a second thread from doing so too.
    last = info->_nPerIORef == 0 && !info->closedPosted;
    if (last) info->closedPosted = true;
  }
  // Called after ioLock is released, because netInfoClosed takes the same non-recursive mutex.
  if (last) netInfoClosed(info);
  return true;
}

// Runs once per connection, on the thread that ended its last operation.
bool NetTCPCompIO::netInfoClosed(NetInfo* base) {
  auto* info = static_cast<NetInfoIOCP*>(base);
  // The socket leaves the port before it is closed, since the system may give a closed
  // descriptor's number to the next connection.
  if (port_) port_->dissociate(info->socket);
  platform::closeSocket(info->socket);
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    info->socket = platform::InvalidSocket;
    info->closedDone = true;
  }
  bxMPID handle = info->handle;
  postEvent(handle, NETEVENT_CLOSED);
  bool destroy = false;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    // Set only after the event is posted. If the owner reacted before this point, it found
    // workerDone false and left destroyAsked, so the record is destroyed below; if it comes later,
    // it sees workerDone and destroys the record itself. The common lock makes it exactly one of
    // the two.
    info->workerDone = true;
    destroy = info->destroyAsked;
  }
  if (destroy) destroyNetInfo(handle);
  return true;
}

// A record given back before its closed event is closed and destroyed only
// after that event, never while an operation still refers to it.
bool NetTCPCompIO::postDestroyNetInfo(const bxMPID& handle) {
  NetInfoIOCP* info = record(handle);
  if (!info) {
    LogError("[NetTCPCompIO::postDestroyNetInfo]: Invalid params.\r\n");
    return false;
  }
  if (info->owner != this) {
    LogError("[NetTCPCompIO::postDestroyNetInfo]: The pNetInfo is not managed by me.\r\n");
    return false;
  }
  bool early = false;
  bool now = false;
  {
    std::lock_guard<std::mutex> guard(info->ioLock);
    // An earlier request is still pending, and the closing thread will carry it out once.
    if (info->destroyAsked) return true;
    early = !info->closedDone;
    // Hides the clock method now() in this function: here it says whether the caller may destroy
    // the record itself.
    now = info->workerDone;
    if (!now) info->destroyAsked = true;  // the closing thread destroys it
  }
  if (early) {
    LogError(
        "[NetTCPCompIO::postDestroyNetInfo]: You must use me when net event.At this time the "
        "socket of the netinfo should be INVALID_SOCKET!\r\n");
    closeNetInfo(handle);  // the handle may have gone stale meanwhile: harmless
  }
  if (now) destroyNetInfo(handle);
  return true;
}

}  // namespace orvix::netio
