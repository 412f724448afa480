#pragma once
// The client's one connection to the game servers. `CClientNetIO` holds
// the session data and declares the operations; `CClientNetIO_M` owns the
// transport ("NetTCPNBlock", created by class name), sends the login
// message when the connection comes up, frames every outgoing message
// (scrambling, relay message, envelopes) and, once per frame, hands every
// received message to the message dispatcher. Main thread only.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "orvix/kernel/autoref.h"
#include "orvix/kernel/bx_mpid.h"
#include "orvix/netio/net_tcp.h"

namespace cvgame::net {

using orvix::kernel::bxMPID;
using orvix::netio::NetInfo;

class CClientNetIO {
 public:
  virtual ~CClientNetIO() = default;

  virtual bool Init() = 0;
  virtual void Release() = 0;
  virtual void ProcessMessages() = 0;
  virtual bool ConnectToServer(int32_t mode, uint32_t unused) = 0;
  virtual void Disconnect() = 0;
  virtual bool Send(const void* message, uint32_t length, bool wrap) = 0;
  virtual bool SendWrapped(const void* data, uint32_t length, bool unused) = 0;
  virtual bool SendVia1019(const void* data, uint32_t length, bool unused) = 0;
  virtual bool SendVia1316(const void* data, uint32_t length, bool unused) = 0;
  virtual bool SendVia1053(const void* data, uint32_t length, bool unused) = 0;
  virtual bool SendVia1212(const void* data, uint32_t length, bool unused) = 0;
  virtual bool SendVia1219(const void* data, uint32_t length, bool unused) = 0;
  virtual bool IsHandle(const NetInfo* info) const = 0;
  virtual void OnClose(NetInfo* info) = 0;
  virtual void OnConnected(NetInfo* info) = 0;
  virtual NetInfo* getConnectionInfo() = 0;
  virtual void SetMode(int32_t mode) = 0;

  uint8_t bEncrypt = 0;
  uint32_t nClientVersion = 0;
  std::string sServerIP;
  uint16_t nServerPort = 0;
  std::string sLoginText;
  std::string sAccount;
  // The password value of the login message: the digest's raw bytes (zero
  // bytes included) or the launch parameter's text. Never logged.
  std::string sPassword;
  uint8_t bLoginRequested = 0;
  uint8_t bAutoLogin = 0;
  bxMPID accountMPID;
  bxMPID roleMPID;
  uint32_t nSessionValue = 0;
  bxMPID hLoginNet;
  uint32_t nConnectionCheckInterval = 3000;
};

class CClientNetIO_M : public CClientNetIO {
 public:
  static constexpr uint32_t kBufferSize = 16384;
  // recvBuffer takes the received records a batch at a time (one lock of
  // the queue per batch): room for the longest message and its record head,
  // and for many short ones.
  static constexpr uint32_t kRecvBatch = 2 * kBufferSize;
  // A batch ends past this many bytes, so that it stays in the first level
  // of the cache while the loop walks it.
  static constexpr uint32_t kRecvEnough = 4096;
  static constexpr uint32_t kMaxRelay = 16380;
  static constexpr uint32_t kDefaultMsgBuf = 0x200000;

  // transportClass: the transport's class name in the object factory.
  explicit CClientNetIO_M(const char* transportClass = "NetTCPNBlock");
  ~CClientNetIO_M() override;
  CClientNetIO_M(const CClientNetIO_M&) = delete;
  CClientNetIO_M& operator=(const CClientNetIO_M&) = delete;

  bool Init() override;
  void Release() override;
  void ProcessMessages() override;
  bool ConnectToServer(int32_t mode, uint32_t unused) override;
  void Disconnect() override;
  bool Send(const void* message, uint32_t length, bool wrap) override;
  bool SendWrapped(const void* data, uint32_t length, bool unused) override;
  bool SendVia1019(const void* data, uint32_t length, bool unused) override;
  bool SendVia1316(const void* data, uint32_t length, bool unused) override;
  bool SendVia1053(const void* data, uint32_t length, bool unused) override;
  bool SendVia1212(const void* data, uint32_t length, bool unused) override;
  bool SendVia1219(const void* data, uint32_t length, bool unused) override;
  bool IsHandle(const NetInfo* info) const override;
  void OnClose(NetInfo* info) override;
  void OnConnected(NetInfo* info) override;
  NetInfo* getConnectionInfo() override;
  void SetMode(int32_t mode) override;

  // The keep-alive, run by the selection screen's and the game object's
  // frame updates with the frame's seconds: past the check interval it
  // sends message 81 with the session value, while the current record is
  // the one that delivered the last login reply, and then makes the
  // record's send value the seed.
  void KeepAlive(float frameSeconds);
  // A login reply (953, 1034) on a record: its seed becomes the record's
  // send and receive values, its token the session value.
  void TakeLoginSeed(NetInfo* info, uint32_t seed, uint32_t token);
  // The gateway's seed (82): the record's receive value at once, its send
  // value at the next keep-alive.
  void TakeGatewaySeed(NetInfo* info, uint32_t seed);

  // The 66-byte login message of the session data.
  void buildLoginMessage(uint8_t* out) const;
  // Where frame headers are drawn; the kernel's Random(0) by default.
  void setHeaderSource(std::function<uint32_t()> source) { headerSource_ = std::move(source); }
  // Where the keep-alive's tick comes from; the kernel's by default.
  void setTickSource(std::function<uint32_t()> source) { tickSource_ = std::move(source); }

  orvix::netio::NetTCP* transport() const { return pNetTCP.get(); }
  const bxMPID& handle() const { return hNet; }
  int32_t mode() const { return nMode; }
  uint32_t seed() const { return nSeed; }

 private:
  bool onSendMsg(const uint8_t* message, uint32_t length, bool wrap);
  bool sendEnvelope(const void* data, uint32_t length, uint16_t id);
  bool sendFrame(const uint8_t* message, uint32_t length);
  void onRecvMsg(NetInfo* info, uint8_t* buffer, uint32_t length);
  NetInfo* openRecord();
  uint16_t drawHeader();

  orvix::utils::AutoRef<orvix::netio::NetTCP> pNetTCP;
  bxMPID hNet;
  uint8_t recvBuffer[kRecvBatch];
  int32_t nMode = 0;
  uint8_t relayBuffer[kBufferSize];

  std::string transportClass_;
  uint32_t nSeed = 0;           // the connection's copy of the scrambling seed
  float keepAliveSeconds_ = 0;  // keep-alive accumulator
  std::set<uint64_t> vanishedReported_;
  // How far the loop has dispatched the records in recvBuffer, and where
  // they end. Members, so that a handler that runs the loop again goes on
  // at the next record, in order.
  uint32_t recvRead_ = 0;
  uint32_t recvEnd_ = 0;
  std::function<uint32_t()> headerSource_;
  std::function<uint32_t()> tickSource_;
};

}  // namespace cvgame::net
