#pragma once
// The engine's TCP transport: one object owns any number of connections,
// cuts their bytes into messages and puts every message and every transport
// event into one received-message queue, which the owner drains on its own
// thread. The models derive from NetTCP and are created by class name
// ("NetTCPNBlock": non-blocking sockets, the client's model).
#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/object.h"
#include "orvix/netio/ts_memory_queue.h"
#include "platform/handles.h"
#include "platform/sockets.h"

namespace orvix::netio {

class NetTCP;
struct PerIODataSend;

using orvix::kernel::bxMPID;

// Connection states.
enum NetInfoState : uint32_t {
  NETINFO_NEW = 0,
  NETINFO_CONNECTING = 1,
  NETINFO_CONNECTED = 2,
  NETINFO_RECEIVING = 3,
  NETINFO_CLOSED = 4,
};

// Transport event codes (payload u16 0, then the code).
enum NetEvent : uint8_t {
  NETEVENT_CLOSED = 0,
  NETEVENT_ESTABLISHED = 1,
  NETEVENT_CONNECT_FAILED = 2,
  NETEVENT_LISTEN_ENDED = 3,
};

constexpr uint32_t kMaxPackSize = 16388;     // largest packet, header included
constexpr uint32_t kMaxPayload = 16384;      // largest payload of one packet
constexpr uint32_t kRecvBufferSize = 32772;  // one incomplete packet + one receive

// One connection of a transport, kept in its model's pool.
struct NetInfo {
  virtual ~NetInfo();

  NetTCP* owner = nullptr;
  platform::Socket socket = platform::InvalidSocket;
  uint8_t* recvWritePos = recvBuffer;
  uint8_t recvBuffer[kRecvBufferSize];
  bxMPID handle;
  // Written by the owner under the model's lock; the model's own threads
  // look at it without the lock.
  std::atomic<uint32_t> state{NETINFO_NEW};
  uint16_t source = 0;
  uint32_t lastRecvTick = 0;
  uint32_t recvBytes = 0;
  uint32_t recvPackets = 0;
  uint32_t lastSendTick = 0;
  uint32_t sendBytes = 0;
  uint32_t sendCount = 0;
  uint32_t ownerWords[4] = {};  // the owner's own per-connection words
};

class NetTCP : public orvix::kernel::q5Object {
 public:
  NetTCP();
  ~NetTCP() override;
  NetTCP(const NetTCP&) = delete;
  NetTCP& operator=(const NetTCP&) = delete;

  // Model operations. The base form of the unsupported ones throws the
  // transport itself; owners call only what their model supports.
  virtual bxMPID _createNetInfo(platform::Socket socket);
  // A TCP socket with the socket values applied, bound when port is not 0.
  virtual bxMPID createNetInfo(const char* ip, uint16_t port);
  virtual void destroyNetInfo(const bxMPID& handle);
  virtual bool netInfoClosed(NetInfo* info);
  virtual bool listen(const char* ip, uint16_t port, int32_t backlog);
  virtual bool listen_stop();
  virtual bxMPID connect(const char* ip, uint16_t port);
  virtual bool send(const bxMPID& handle, const void* message, uint32_t size);
  virtual bool receive();
  virtual NetInfo* getNetInfo(const bxMPID& handle);
  // Grows whenever a record is destroyed: a record found while it stays
  // the same may be used again without another look-up.
  virtual uint64_t netInfoReleases();
  virtual PerIODataSend* send_begin(const bxMPID& handle, uint8_t** payload, uint32_t size);
  virtual bool send_end(const bxMPID& handle, PerIODataSend* buffer);
  virtual PerIODataSend* broadcast_begin(uint8_t** payload, uint32_t size);
  virtual bool broadcast_end(PerIODataSend* buffer);
  virtual void clearBroadcastTargets();
  virtual void addBroadcastTarget(const bxMPID& handle);
  virtual void setBroadcastTargets(const std::list<bxMPID>& targets);
  virtual bool broadcast(const void* message, uint32_t size);
  virtual bool closeNetInfo(const bxMPID& handle);
  virtual bool postDestroyNetInfo(const bxMPID& handle);
  virtual bool acceptsId(uint16_t id);

  // Process-wide socket start; always succeeds on this system.
  static bool initialize();
  // Replaces the queue by a new one of queueBytes bytes and creates the
  // message semaphore (once). The first argument is not used.
  bool createMsgQueue(uint32_t unused, uint32_t queueBytes);
  void setSocketOptions(int32_t recvBufSize, int32_t sendBufSize, uint8_t noDelay);
  void applySocketOptions(platform::Socket socket);
  int32_t getSendBufSize() const { return sendBufSize_; }

  // Logs the named socket error behind the prefix; returns the code (0 is
  // replaced by the calling thread's last socket error).
  static int socketError(const char* prefix, int code);
  // The receive framing: n bytes arrived at the record's recvWritePos.
  static bool combineLogicMessage(NetTCP* transport, NetInfo* info, int32_t n);

  static bool getAddr(NetInfo* info, uint32_t* address, uint16_t* port);
  static bool getPeerAddrString(NetInfo* info, std::string* text);
  static uint32_t getAddrByName(const char* name);
  static void getHostIP(std::list<uint32_t>& addresses);
  static bool isPrivateAddress(uint32_t address);
  static void addrToString(uint32_t address, std::string* text);

  tsMemoryQueueEx* msgQueue() const { return _pMsgQueue.load(); }
  platform::Handle msgSemaphore() const { return msgSemaphore_; }
  uint16_t modelId() const { return modelId_; }
  uint32_t maxPackSize() const { return maxPackSize_; }
  void setIdFilter(uint16_t id) { idFilter_ = id; }
  bool overloaded() const { return overloaded_ != 0; }

 protected:
  // A send of no message or of 0 bytes is refused by every model: its
  // packet header of 0 makes each receiver close the connection.
  static bool isEmptySend(const void* message, uint32_t size) { return !message || size == 0; }
  // The Error line of a refused send: "[<model>::send]: Invalid params..".
  static void logInvalidSend(const char* model);
  // Puts a transport event for the handle into the queue and signals it.
  void postEvent(const bxMPID& handle, NetEvent code);
  // Queues one received packet (header word, payload) and signals it; false
  // when the queue refuses it.
  bool queuePacket(const bxMPID& handle, uint32_t header, const uint8_t* payload);
  std::list<bxMPID> takeBroadcastTargets();
  orvix::kernel::LockCS& targetsLock() { return lock_; }

  uint16_t modelId_ = 0;
  uint32_t overloaded_ = 0;

 private:
  platform::Handle msgSemaphore_ = 0;
  std::atomic<tsMemoryQueueEx*> _pMsgQueue{nullptr};
  std::unique_ptr<tsMemoryQueueEx> ownedQueue_;
  std::vector<std::unique_ptr<tsMemoryQueueEx>> retiredQueues_;
  std::list<bxMPID> broadcastTargets_;
  orvix::kernel::LockCS lock_;
  uint32_t maxPackSize_ = kMaxPackSize;
  uint16_t idFilter_ = 0;
  int32_t recvBufSize_ = 8688;
  int32_t sendBufSize_ = 8688;
  uint8_t noDelay_ = 0;
};

// Registers the transport models with the object factory; always true.
bool NetIO_Init();

}  // namespace orvix::netio
