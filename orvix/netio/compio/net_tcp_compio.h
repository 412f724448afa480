#pragma once
// The completion-port model, the server side of the network layer: it
// listens on one address, accepts on a thread of its own and runs every
// receive and send through one completion port served by 2 x processors
// work threads. A connection always has one receive posted; each message
// goes out in a pooled send buffer through the connection's send queue; a
// connection is reported closed once its last posted operation has ended.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "compio/io_port.h"
#include "model_script_interface.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"
#include "orvix/netio/net_tcp.h"
#include "orvix/netio/per_io_send.h"

namespace orvix::netio {

constexpr uint32_t IO_RECV = 0;
constexpr uint32_t IO_DISCONNECT = 2;
constexpr uint32_t IO_CLOSE = 4;

// The head every posted operation starts with (send buffers included).
struct IoBlock {
  uint32_t _OperationType = IO_RECV;
};

// A request that ends the work thread that takes it.
struct PerIODataClose {
  uint32_t _OperationType = IO_CLOSE;
  bxMPID id;
};

class NetTCPCompIO;
using NetTCPCompIO_ScriptInterface = ModelScriptInterface<NetTCPCompIO>;

class NetTCPCompIO : public NetTCP {
 public:
  struct NetInfoIOCP : NetInfo {
    // ioLock guards the reference count and the closing flags together, so
    // no operation is added once the last one ended on a closing connection
    // and the closed event is posted exactly once.
    std::mutex ioLock;
    int32_t _nPerIORef = 0;
    bool closedPosted = false;  // the last operation ended while closing
    bool closedDone = false;    // the socket is closed, the event on its way
    bool workerDone = false;    // the closing thread no longer uses the record
    bool destroyAsked = false;  // the owner gave the record back early
    IoBlock recvBlock;
    // Buffers leave the queue and reach the port under sendLock, so one
    // connection's sends go out in queue order.
    std::mutex sendLock;
    std::deque<PerIODataSend*> sendQueue;
    std::atomic<int32_t> postedBytes{0};
    int32_t _nAvgSendTime = 0;
  };

  NetTCPCompIO();
  ~NetTCPCompIO() override;

  bxMPID _createNetInfo(platform::Socket socket) override;
  void destroyNetInfo(const bxMPID& handle) override;
  bool netInfoClosed(NetInfo* info) override;
  bool listen(const char* ip, uint16_t port, int32_t backlog) override;
  bool listen_stop() override;
  bool send(const bxMPID& handle, const void* message, uint32_t size) override;
  NetInfo* getNetInfo(const bxMPID& handle) override;
  uint64_t netInfoReleases() override { return pool_.releaseCount(); }
  PerIODataSend* send_begin(const bxMPID& handle, uint8_t** payload, uint32_t size) override;
  bool send_end(const bxMPID& handle, PerIODataSend* buffer) override;
  PerIODataSend* broadcast_begin(uint8_t** payload, uint32_t size) override;
  bool broadcast_end(PerIODataSend* buffer) override;
  bool broadcast(const void* message, uint32_t size) override;
  bool closeNetInfo(const bxMPID& handle) override;
  bool postDestroyNetInfo(const bxMPID& handle) override;

  PerIODataSend* createPerIODataSend(int32_t size);
  void destroyPerIODataSend(PerIODataSend* buffer);

  // Serves a connected socket: record, port, established event, first
  // receive. The zero handle when the port refuses the socket.
  bxMPID adoptConnection(platform::Socket socket);
  // One completion as a work thread handles it; false for a close request
  // (index: the thread's, for its line).
  bool handleCompletion(const platform::Completion& completion, int32_t index);
  // Replaces the system's port before listen (tests, fuzzing).
  void useIoPort(std::unique_ptr<IoPort> port) { port_ = std::move(port); }

  // The millisecond clock of send times and statistics (null: the kernel's).
  using TickSource = uint32_t (*)();
  void setClock(TickSource tick) { tick_.store(tick ? tick : &orvix::kernel::GetTickMs); }
  // Forgets the peers whose slow send was logged (the set is process-wide).
  static void forgetSlowPeers();

  uint16_t listeningPort();
  int32_t workThreadCount() const { return _nCountWorkThread; }
  uint32_t liveRecords() { return pool_.usedCount(); }
  PerIODataSendPool& sendPool() { return sendPool_; }
  uint64_t totalRecv() const { return totalRecv_.load(); }
  uint64_t totalSent() const { return totalSent_.load(); }

 private:
  static unsigned AccetpThread(void* model);
  static unsigned WorkThread(void* model);
  bool startWorkThreads();
  void stopWorkThreads();
  bool acceptOne();
  NetInfoIOCP* record(const bxMPID& handle) { return handle == bxMPID{} ? nullptr : pool_[handle]; }
  uint32_t now() const { return tick_.load()(); }

  // Receiving and the end of every operation (compio_work.cpp).
  void PostRecv(NetInfoIOCP* info);
  void onReceive(NetInfoIOCP* info, long bytes);
  void onFailed(NetInfoIOCP* info, uint32_t type, const platform::Completion& completion);
  void OnPerIOEnd(NetInfoIOCP* info, PerIODataSend* buffer);
  // Drops references; the last one of a closing connection closes it.
  void releaseReferences(NetInfoIOCP* info, int32_t count);
  // Ends the buffers still queued; returns how many.
  int32_t dropQueued(NetInfoIOCP* info);
  void checkSendTime(NetInfoIOCP* info, PerIODataSend* buffer);
  void statistics();

  // Sending (compio_send.cpp).
  bool _send(NetInfoIOCP* info, const void* message, uint32_t size);
  bool sendFragments(NetInfoIOCP* info, const uint8_t* message, uint32_t size);
  // Adds one reference per buffer and queues them in order; false (each
  // buffer dropped once) on a closing or blocked connection.
  bool queueBuffers(NetInfoIOCP* info, PerIODataSend* const* buffers, size_t count);
  void queueOnTargets(PerIODataSend* buffer, const std::list<bxMPID>& targets);
  bool closeConnectionIfBlocked(NetInfoIOCP* info);
  void TrySendAPackage(NetInfoIOCP* info);
  bool SendAPackage(NetInfoIOCP* info);
  int32_t sendLimit();

  std::atomic<uint64_t> totalRecv_{0};
  std::atomic<uint64_t> totalSent_{0};
  uint32_t listenStartTick_ = 0;
  platform::Handle acceptThread_ = 0;
  std::vector<platform::Handle> workThreads_;
  std::vector<platform::Handle> startSemaphores_;
  int32_t _nCountWorkThread = 0;
  std::atomic<int32_t> startingIndex_{0};
  int32_t netInfoPoolSize_ = 512;
  int32_t sendPoolSize_ = 512;
  PerIODataSendPool sendPool_;
  platform::Socket listenSocket_ = platform::InvalidSocket;
  std::atomic<bool> stopping_{false};
  bool listened_ = false;
  orvix::kernel::LockCS listenLock_;
  std::unique_ptr<IoPort> port_;
  orvix::kernel::CMemoryPool<NetInfoIOCP, 1, 64, orvix::kernel::LockCS> pool_;
  orvix::kernel::CMemoryPool<PerIODataClose, 1, 8, orvix::kernel::LockNull> closePool_;
  std::mutex closePoolLock_;
  std::set<bxMPID> live_;  // every record not yet destroyed
  std::mutex liveLock_;
  int32_t maxPerIORef_ = 750;
  uint32_t statInterval_ = 60000;
  int32_t maxSendMsgTime_ = 5000;
  // The statistics baseline, used by work thread 0 only.
  bool statStarted_ = false;
  uint32_t statTick_ = 0;
  uint64_t statRecv_ = 0;
  uint64_t statSent_ = 0;
  std::atomic<TickSource> tick_{&orvix::kernel::GetTickMs};
};

}  // namespace orvix::netio
