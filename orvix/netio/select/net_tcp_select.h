#pragma once
// The select model: blocking sockets, one select thread that reads up to 64
// sockets (the listening one and the connections) and accepts, and sends
// written from the caller's thread within a bounded wait. A message that
// cannot be written waits in its connection's cache and goes out before
// the next one.
#include <cstdint>
#include <deque>
#include <set>
#include <vector>

#include "model_script_interface.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/memory_pool.h"
#include "orvix/netio/net_tcp.h"

namespace orvix::netio {

class NetTCPSelect;
using NetTCPSelect_ScriptInterface = ModelScriptInterface<NetTCPSelect>;

class NetTCPSelect : public NetTCP {
 public:
  static constexpr size_t kMaxSockets = 64;

  struct NetInfoSelect : NetInfo {
    // Appends a copy; false when the cache would pass limitBytes.
    bool pushMsgCache(const void* message, uint32_t size, uint64_t limitBytes);
    void popMsgCache();

    orvix::kernel::LockCS sendLock;
    uint32_t stagingSize = 0;
    uint8_t staging[kMaxPayload];
    std::deque<std::vector<uint8_t>> cache;
    uint64_t cacheBytes = 0;
  };

  NetTCPSelect();
  ~NetTCPSelect() override;

  bxMPID _createNetInfo(platform::Socket socket) override;
  void destroyNetInfo(const bxMPID& handle) override;
  bool listen(const char* ip, uint16_t port, int32_t backlog) override;
  bool listen_stop() override;
  bxMPID connect(const char* ip, uint16_t port) override;
  bool send(const bxMPID& handle, const void* message, uint32_t size) override;
  bool receive() override;
  NetInfo* getNetInfo(const bxMPID& handle) override;
  uint64_t netInfoReleases() override { return pool_.releaseCount(); }
  // The buffer returned by the two begins is a token of the staging area;
  // it is only handed back to the matching end.
  PerIODataSend* send_begin(const bxMPID& handle, uint8_t** payload, uint32_t size) override;
  bool send_end(const bxMPID& handle, PerIODataSend* buffer) override;
  PerIODataSend* broadcast_begin(uint8_t** payload, uint32_t size) override;
  bool broadcast_end(PerIODataSend* buffer) override;
  bool broadcast(const void* message, uint32_t size) override;
  bool closeNetInfo(const bxMPID& handle) override;
  bool postDestroyNetInfo(const bxMPID& handle) override;

  // One packet from the calling thread; messages above 16380 bytes go as
  // fragments.
  bool _send(const bxMPID& handle, const void* message, uint32_t size);
  bool send_big(const bxMPID& handle, const void* message, uint32_t size);

  // Limits (milliseconds, bytes): the writable wait of a packet (30 s) and
  // of a fragment (60 s), the connect time-out (30 s) and the bytes one
  // connection's cache may hold before it is closed (4 MiB).
  void setSendWait(uint32_t milliseconds) { sendWaitMs_ = milliseconds; }
  void setFragmentWait(uint32_t milliseconds) { fragmentWaitMs_ = milliseconds; }
  void setConnectTimeout(uint32_t milliseconds) { connectTimeoutMs_ = milliseconds; }
  void setCacheLimit(uint64_t bytes) { cacheLimit_ = bytes; }
  // The port the model listens on (0 when not listening).
  uint16_t listeningPort();
  uint32_t liveRecords() { return pool_.usedCount(); }
  size_t socketCount();

 private:
  enum class WriteResult { Written, NotStarted, Broken };

  static unsigned SelectThread(void* model);
  void selectTurn();
  void pauseTurn(uint32_t milliseconds);
  void destroyPending();
  void readReady(const std::set<platform::Socket>& ready, std::vector<bxMPID>* toClose,
                 int* handled);
  bool acceptOne();
  bool addSocket(platform::Socket socket);
  void removeSocket(platform::Socket socket);
  NetInfoSelect* record(const bxMPID& handle) {
    return handle == bxMPID{} ? nullptr : pool_[handle];
  }
  // Writes the slices whole within the wait; Broken after a part.
  WriteResult writeWithin(NetInfoSelect* info, platform::SocketSlice* slices, size_t count,
                          uint32_t waitMs, long* written, int* error);
  bool sendFragment(NetInfoSelect* info, uint32_t header, uint16_t id, const uint8_t* piece,
                    uint32_t length, bool last, bool* broken);
  void sendToTargets();

  orvix::kernel::CMemoryPool<NetInfoSelect, 1, 1, orvix::kernel::LockCS> pool_;
  platform::Handle selectThread_ = 0;
  platform::Handle threadBegun_ = 0;
  platform::Handle threadStop_ = 0;
  std::vector<platform::Socket> socketSet_;  // in the order added
  platform::Socket listenSocket_ = platform::InvalidSocket;
  std::set<bxMPID> connections_;
  orvix::kernel::LockCS connectionsLock_;
  std::set<bxMPID> pendingDestroys_;
  orvix::kernel::LockCS destroyLock_;
  std::set<bxMPID> live_;  // every record not yet destroyed
  orvix::kernel::LockCS liveLock_;
  uint32_t broadcastSize_ = 0;
  uint8_t broadcastBuffer_[kMaxPayload];
  orvix::kernel::LockCS broadcastLock_;
  uint32_t sendWaitMs_ = 30000;
  uint32_t fragmentWaitMs_ = 60000;
  uint32_t connectTimeoutMs_ = 30000;
  uint64_t cacheLimit_ = 4u << 20;
};

}  // namespace orvix::netio
