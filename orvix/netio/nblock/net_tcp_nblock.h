#pragma once
// The client's transport model: non-blocking sockets served by two threads.
// The work thread completes connects, accepts, reads every connection (the
// framing runs there) and destroys closed connections; the send thread
// writes the send list. The owner's thread only queues and closes. Both
// threads wait in polls that their sockets or a wake-up end, so an idle
// model costs no processor time.
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model_script_interface.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"
#include "orvix/netio/net_tcp.h"
#include "orvix/netio/per_io_send.h"
#include "platform/poll_wakeup.h"

namespace orvix::netio {

struct NetInfoNBlock : NetInfo {
  ~NetInfoNBlock() override;

  uint8_t recvPosted = 0;  // 1 once receiving was started (never reset)
  uint8_t receiving = 0;   // the work thread reads it while 1
  // The descriptor stays open after closing until the record is destroyed on
  // the work thread, so no thread can meet a reused descriptor number.
  platform::Socket heldSocket = platform::InvalidSocket;
};

class NetTCPNBlock;
using NetTCPNBlock_ScriptInterface = ModelScriptInterface<NetTCPNBlock>;

class NetTCPNBlock : public NetTCP {
 public:
  NetTCPNBlock();
  ~NetTCPNBlock() override;

  bxMPID _createNetInfo(platform::Socket socket) override;
  void destroyNetInfo(const bxMPID& handle) override;
  bool listen(const char* ip, uint16_t port, int32_t backlog) override;
  bool listen_stop() override;
  bxMPID connect(const char* ip, uint16_t port) override;
  bool send(const bxMPID& handle, const void* message, uint32_t size) override;
  bool receive() override { return false; }
  NetInfo* getNetInfo(const bxMPID& handle) override;
  uint64_t netInfoReleases() override { return pool_.releaseCount(); }
  PerIODataSend* send_begin(const bxMPID& handle, uint8_t** payload, uint32_t size) override;
  bool send_end(const bxMPID& handle, PerIODataSend* buffer) override;
  PerIODataSend* broadcast_begin(uint8_t** payload, uint32_t size) override;
  bool broadcast_end(PerIODataSend* buffer) override;
  bool closeNetInfo(const bxMPID& handle) override;
  bool postDestroyNetInfo(const bxMPID& handle) override;

  // The fragmenting send of a message above one packet.
  bool send_big(const bxMPID& handle, const void* message, uint32_t size);

  // Limits the model applies: a connect under way longer than this fails
  // (default 30 s); a message that would take the send list past this many
  // bytes closes its connection (default 32 MiB).
  void setConnectTimeout(uint32_t milliseconds);
  void setSendListLimit(uint32_t bytes) { sendListLimit_ = bytes; }
  // The port the model listens on (0 when not listening).
  uint16_t listeningPort() const;

  // The millisecond clock of the statistics lines (null: the kernel's tick);
  // set before any traffic, it also restarts the model's age.
  using TickSource = uint32_t (*)();
  void setClock(TickSource tick) {
    tick_.store(tick ? tick : &orvix::kernel::GetTickMs);
    createTick_ = now();
  }

  // True while both threads wait with no time-out: nothing but a socket or
  // the model's wake-up can end their waits (tests).
  bool threadsWaitIdle() const { return workWaitsIdle_.load() && sendWaitsIdle_.load(); }

  // Called on the work thread as each turn begins, before the thread clears
  // its wake-up, with the wake-up's poll entry (tests: holds a turn there).
  using WorkTurnHook = void (*)(const platform::SocketPoll& wakeup);
  void setWorkTurnHook(WorkTurnHook hook) { workTurnHook_.store(hook); }

  PerIODataSendPool& sendPool() { return sendPool_; }
  uint32_t liveRecords() { return pool_.usedCount(); }

 private:
  struct SendEntry {
    bxMPID handle;
    PerIODataSend* buffer;
    uint32_t offset;  // bytes of the buffer already written
  };

  static unsigned WorkThread(void* model);
  static unsigned SendThread(void* model);
  // One turn of the work thread; returns the tick its wait ended.
  uint32_t workTurn();
  // Adds the listening socket, the connects under way and the wake-up to
  // the turn's poll; returns how long it may wait (negative: no time-out).
  int watchListenAndConnects(std::vector<platform::SocketPoll>& polls);
  void processConnecting();
  bool processAccept();
  void processDestroys();
  void postReceives();
  void receiveReady(std::vector<platform::SocketPoll>& polls,
                    const std::vector<NetInfoNBlock*>& records);
  bool onReceive(NetInfoNBlock* info);
  void PostRecv(NetInfoNBlock* info);
  bool addToSendList(const bxMPID& handle, PerIODataSend* buffer);
  void wakeSender();
  void wakeWorker();
  // Waits for entries or, while connections cannot take more, for room.
  void waitToSend(const std::vector<platform::Socket>& blocked);
  std::vector<platform::Socket> processToSend();
  enum class WriteResult { Done, Blocked, Failed };
  WriteResult writeEntry(NetInfoNBlock* info, SendEntry& entry);
  uint32_t now() const { return tick_.load()(); }
  // The three traffic lines, each at most once every 3 minutes.
  void receiveStatistics(uint32_t bytes);
  // tick: the clock when the buffer's last bytes were written.
  void sendStatistics(uint32_t bytes, uint32_t sendTick, uint32_t tick);
  void queueStatistics(uint32_t bytes);

  orvix::kernel::CMemoryPool<NetInfoNBlock, 1, 1, orvix::kernel::LockCS> pool_;
  PerIODataSendPool sendPool_;
  platform::Handle workThread_ = 0;
  platform::Handle workStop_ = 0;
  platform::Handle sendThread_ = 0;
  platform::Handle sendStop_ = 0;
  // Each thread waits in a poll of its sockets and its wake-up: the send
  // thread is woken for new entries, the work thread for new connects, a
  // new listening socket and records to destroy; both for the end.
  platform::PollWakeup sendWakeup_;
  platform::PollWakeup workWakeup_;
  std::atomic<bool> sendWaitsIdle_{false};
  std::atomic<bool> workWaitsIdle_{false};
  std::atomic<WorkTurnHook> workTurnHook_{nullptr};
  bool acceptFailed_ = false;  // the work thread's last accept failed
  std::string listenAddress_;
  uint16_t listenPort_ = 0;
  platform::Socket listenSocket_ = platform::InvalidSocket;
  orvix::kernel::LockCS listenLock_;
  std::set<bxMPID> connections_;
  orvix::kernel::LockCS connectionsLock_;
  std::map<bxMPID, uint32_t> pendingConnects_;  // handle -> tick of the connect
  orvix::kernel::LockCS connectingLock_;
  std::set<bxMPID> pendingDestroys_;
  orvix::kernel::LockCS destroyLock_;
  // Held by the send thread while it writes to a record and by destruction
  // of a record, so a record is never destroyed under a write.
  orvix::kernel::LockCS ioLock_;
  std::deque<SendEntry> sendList_;
  orvix::kernel::LockCS sendListLock_;
  std::vector<SendEntry> sendBatch_;
  uint32_t _nSendingCount = 0;
  std::atomic<uint32_t> connectTimeoutMs_{30000};
  uint32_t sendListLimit_ = 32u << 20;
  uint32_t sendListBytes_ = 0;  // bytes of the entries in sendList_
  std::atomic<uint32_t> firstConnectTick_{0};
  std::atomic<TickSource> tick_{&orvix::kernel::GetTickMs};
  // Traffic statistics. Each group is written by one thread only: receiving
  // by the work thread, sending by the send thread, queueing under
  // sendListLock_. A period starts at its first use.
  uint32_t receivedBytes_ = 0;
  double totalReceivedMB_ = 0;
  uint32_t receiveStatTick_ = 0;
  bool receiveStatStarted_ = false;
  uint32_t lastWriteTick_ = 0;
  uint32_t sentBytes_ = 0;
  double totalSentMB_ = 0;
  uint32_t avgSendTime_ = 0;
  uint32_t sendStatTick_ = 0;
  bool sendStatStarted_ = false;
  uint32_t createTick_ = 0;
  uint32_t queuedBytes_ = 0;
  uint32_t queuedPacks_ = 0;
  uint64_t totalQueuedPacks_ = 0;
  double totalQueuedMB_ = 0;
  uint32_t queueStatTick_ = 0;
};

}  // namespace orvix::netio
