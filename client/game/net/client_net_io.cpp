// The client connection: start-up of the transport, the login message,
// frames with and without scrambling, the relay message and the envelopes,
// the receive loop and the keep-alive.
#include "client/game/net/client_net_io.h"

#include <cstring>

#include "client/game/messages/login_messages.h"
#include "client/game/net/scrambler.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/netio/msg_dispatcher.h"
#include "orvix/netio/per_io_send.h"
#include "zephrin/mac_address.h"
#include "zephrin/message_stats.h"

namespace cvgame::net {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;
using orvix::netio::bxNMsgDispatcher;
using orvix::netio::NetTCP;

namespace {

// Runs the client's connection from start-up to keep-alive. Init creates the transport,
// ConnectToServer sets hNet, and OnConnected answers with the login message. Outgoing messages
// pass through Send, which may wrap them for relay and scramble them, or through sendEnvelope,
// which builds them in the transport's own buffer. ProcessMessages drains the queue and hands
// messages to onRecvMsg for descrambling and dispatch. Scrambling relies on a counter and a value
// per direction in the connection's record, which must move in step with the other side.
bool isZero(const bxMPID& handle) { return handle == bxMPID{}; }

bool isOpen(const NetInfo* info) {
  return info != nullptr && (info->state == orvix::netio::NETINFO_CONNECTED ||
                             info->state == orvix::netio::NETINFO_RECEIVING);
}

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void storeU16(uint8_t* p, uint16_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

void storeU32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

CClientNetIO_M::CClientNetIO_M(const char* transportClass)
    : recvBuffer{}, relayBuffer{}, transportClass_(transportClass) {
  headerSource_ = [] { return orvix::kernel::Random(0); };
  tickSource_ = [] { return orvix::kernel::GetTickMs(); };
}

CClientNetIO_M::~CClientNetIO_M() {
  // Has to come before the transport is cleared, because Disconnect does nothing without one.
  Disconnect();
  pNetTCP = nullptr;
}

bool CClientNetIO_M::Init() {
  if (!NetTCP::initialize()) return false;
  auto& config = orvix::kernel::CoreConfig::instance();
  int32_t msgBuf = static_cast<int32_t>(kDefaultMsgBuf);
  if (!config.tryGetIntegerVar("MsgBuf", &msgBuf)) {
    LogInfo("[CClientNetIO_M::Init] \"MsgBuf\" not configed.\r\n");
    // Puts the default back in case the failed lookup changed the variable.
    msgBuf = static_cast<int32_t>(kDefaultMsgBuf);
  }
  orvix::utils::AutoRef<NetTCP> transport = q5Kernel_CreateObject(transportClass_.c_str());
  if (transport.get() == nullptr) {
    LogError("[CClientNetIO_M::Init] can not create the transport \"%s\".\r\n",
             transportClass_.c_str());
    return false;
  }
  // Assigned after the check, so when creation fails the member keeps what it held before.
  pNetTCP = transport;
  // The offsets refer to records in recvBuffer from an earlier transport, which must not be
  // dispatched under the new one.
  recvRead_ = recvEnd_ = 0;
  pNetTCP->setSocketOptions(0, 0, 1);
  if (!pNetTCP->createMsgQueue(4096, static_cast<uint32_t>(msgBuf)))
    orvix::kernel::LogFatal("[CClientNetIO_M::Init]: create msg queue failed.\r\n");
  int32_t interval = 0;
  if (config.tryGetIntegerVar("ConnectionCheckInterval", &interval))
    nConnectionCheckInterval = static_cast<uint32_t>(interval);
  return true;
}

void CClientNetIO_M::Release() {
  Disconnect();
  pNetTCP = nullptr;
  recvRead_ = recvEnd_ = 0;
}

bool CClientNetIO_M::ConnectToServer(int32_t mode, uint32_t) {
  // Stored before the check, so the mode takes effect for later sends even when this returns
  // false. Modes other than 1 open no connection here.
  nMode = mode;
  if (mode != 1 || pNetTCP.get() == nullptr) return false;
  LogInfo("[CClientNetIO_M::ConnectToServer]Connect loginServer %s:%d.\r\n", sServerIP.c_str(),
          nServerPort);
  const uint32_t address = NetTCP::getAddrByName(sServerIP.c_str());
  if (address == 0) {
    LogError("[CClientNetIO_M::ConnectToServer]can not resolve url: %s.\r\n", sServerIP.c_str());
    return false;
  }
  char dotted[32];
  // The top byte is printed first, so 0x0A in bits 24 to 31 gives a leading 10.
  std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address >> 24 & 0xFF, address >> 16 & 0xFF,
                address >> 8 & 0xFF, address & 0xFF);
  // OnConnected and IsHandle compare records with this handle, so it marks which connection is the
  // current one. The zero handle stands for none.
  hNet = pNetTCP->connect(dotted, nServerPort);
  if (isZero(hNet)) {
    LogInfo("[CClientNetIO_M::ConnectToServer]Connect %s:%d failed.\r\n", sServerIP.c_str(),
            nServerPort);
    return false;
  }
  LogInfo("[CClientNetIO_M::ConnectToServer]Connect hNet(%d,%d)\r\n", static_cast<int>(hNet.key),
          static_cast<int>(hNet.index));
  return true;
}

void CClientNetIO_M::Disconnect() {
  if (pNetTCP.get() == nullptr || isZero(hNet)) return;
  LogInfo("[CClientNetIO_M::Disconnect]Disconnect hNet(%d,%d)\r\n", static_cast<int>(hNet.key),
          static_cast<int>(hNet.index));
  pNetTCP->closeNetInfo(hNet);
  // Clearing the handle makes a second call return early and makes Send refuse. It follows
  // closeNetInfo, which still needs the handle.
  hNet = bxMPID{};
}

bool CClientNetIO_M::Send(const void* message, uint32_t length, bool wrap) {
  if (pNetTCP.get() == nullptr || isZero(hNet)) return false;
  return onSendMsg(static_cast<const uint8_t*>(message), length, wrap);
}

bool CClientNetIO_M::onSendMsg(const uint8_t* message, uint32_t length, bool wrap) {
  if (wrap && nMode == 2) {
    // The sum is 64-bit, so a length close to the 32-bit limit cannot wrap round and pass.
    if (static_cast<uint64_t>(length) + msg::Relay::kHeader > kMaxRelay) {
      LogError("[CClientNetIO_M::onSendMsg]: buffer size overflow! nLen = %d. \r\n",
               static_cast<int>(length));
      return false;
    }
    storeU16(relayBuffer, msg::kRelay);
    // The outer length covers everything from offset 6: an inner id, an inner length and the two
    // handle words, 14 bytes, and then the message. For a message of 100 bytes the outer length is
    // 114 and the inner one 100.
    storeU32(relayBuffer + 2, length + 14);
    storeU16(relayBuffer + 6, msg::kRelay);
    storeU32(relayBuffer + 8, length);
    storeU32(relayBuffer + 12, roleMPID.key);
    storeU32(relayBuffer + 16, roleMPID.index);
    // memmove allows a message that already lies in relayBuffer, and the length test skips the
    // copy for an empty message.
    if (length != 0) std::memmove(relayBuffer + msg::Relay::kHeader, message, length);
    message = relayBuffer;
    length += msg::Relay::kHeader;
  }
  if (!bEncrypt) return pNetTCP->send(hNet, message, length);
  return sendFrame(message, length);
}

// Gives the record while the connection is connected or receiving, and null otherwise. The
// scrambling counters and values live in it, so a scrambled send cannot go on without it.
NetInfo* CClientNetIO_M::openRecord() {
  NetInfo* info = pNetTCP->getNetInfo(hNet);
  return isOpen(info) ? info : nullptr;
}

// frameHeader turns a draw of 0 into 1, and sets a further bit if the result is not a keyed
// header: 1 would become 0x2001. Frames sent from here are therefore scrambled with the counter
// and value.
uint16_t CClientNetIO_M::drawHeader() { return frameHeader(headerSource_()); }

bool CClientNetIO_M::sendFrame(const uint8_t* message, uint32_t length) {
  NetInfo* info = openRecord();
  if (info == nullptr) return false;
  uint8_t* payload = nullptr;
  // Two extra bytes make room for the frame header.
  orvix::netio::PerIODataSend* token = pNetTCP->send_begin(hNet, &payload, length + 2);
  if (token == nullptr) return false;
  const uint16_t header = drawHeader();
  // The header stays unscrambled, since the receiver derives the key from it.
  storeU16(payload, header);
  // The message is copied first and scrambled in the transport's buffer, so the caller's bytes, or
  // relayBuffer, stay as they were.
  std::memcpy(payload + 2, message, length);
  scramble(payload + 2, length, header, sendCounter(*info), sendValue(*info));
  // The counter follows only frames that the transport took, so the two
  // sides count the same frames.
  const bool sent = pNetTCP->send_end(hNet, token);
  if (sent) ++sendCounter(*info);
  return sent;
}

bool CClientNetIO_M::sendEnvelope(const void* data, uint32_t length, uint16_t id) {
  // The signed comparison refuses a length of 0 and also lengths of 0x80000000 and above.
  if (data == nullptr || static_cast<int32_t>(length) <= 0 || pNetTCP.get() == nullptr ||
      isZero(hNet))
    return false;
  const uint32_t headerBytes = bEncrypt ? 2 : 0;
  NetInfo* info = nullptr;
  // The record is looked up just for scrambling. Without it info stays null, and the later uses of
  // info are under the same bEncrypt test.
  if (bEncrypt && (info = openRecord()) == nullptr) return false;
  uint8_t* payload = nullptr;
  orvix::netio::PerIODataSend* token =
      pNetTCP->send_begin(hNet, &payload, length + msg::Envelope::kHeader + headerBytes);
  if (token == nullptr) return false;
  // The envelope starts after the frame header if there is one, and at the start of the buffer if
  // not.
  uint8_t* body = payload + headerBytes;
  storeU16(body, id);
  storeU32(body + 2, length);
  std::memcpy(body + msg::Envelope::kHeader, data, length);
  if (bEncrypt) {
    const uint16_t header = drawHeader();
    storeU16(payload, header);
    // Covers the envelope's id and length as well as the data, but not the frame header.
    scramble(body, length + msg::Envelope::kHeader, header, sendCounter(*info), sendValue(*info));
  }
  const bool sent = pNetTCP->send_end(hNet, token);
  if (sent && bEncrypt) ++sendCounter(*info);
  return sent;
}

// Builds the inner relay part and lets sendEnvelope put the outer id and length before it, which
// gives the same fields in the same order as a wrapped send in mode 2. It does so in whatever mode
// the connection is. The last parameter is ignored.
bool CClientNetIO_M::SendWrapped(const void* data, uint32_t length, bool) {
  // The relay message must fit relayBuffer like the one of a wrapped send.
  if (static_cast<uint64_t>(length) + msg::Relay::kHeader > kMaxRelay) {
    LogError("[CClientNetIO_M::onSendMsg]: buffer size overflow! nLen = %d. \r\n",
             static_cast<int>(length));
    return false;
  }
  if (data == nullptr || length == 0) return false;
  storeU16(relayBuffer, msg::kRelay);
  storeU32(relayBuffer + 2, length);
  storeU32(relayBuffer + 6, roleMPID.key);
  storeU32(relayBuffer + 10, roleMPID.index);
  std::memmove(relayBuffer + 14, data, length);
  // The 14 bytes are the inner id, the inner length and the two handle words written above.
  return sendEnvelope(relayBuffer, length + 14, msg::kRelay);
}

// This and the four sends below differ in the envelope id alone. They add no role handle and
// ignore their last parameter.
bool CClientNetIO_M::SendVia1019(const void* data, uint32_t length, bool) {
  return sendEnvelope(data, length, 1019);
}
bool CClientNetIO_M::SendVia1316(const void* data, uint32_t length, bool) {
  return sendEnvelope(data, length, 1316);
}
bool CClientNetIO_M::SendVia1053(const void* data, uint32_t length, bool) {
  return sendEnvelope(data, length, 1053);
}
bool CClientNetIO_M::SendVia1212(const void* data, uint32_t length, bool) {
  return sendEnvelope(data, length, 1212);
}
bool CClientNetIO_M::SendVia1219(const void* data, uint32_t length, bool) {
  return sendEnvelope(data, length, 1219);
}

bool CClientNetIO_M::IsHandle(const NetInfo* info) const {
  return info != nullptr && info->handle == hNet;
}

void CClientNetIO_M::OnClose(NetInfo* info) {
  if (info == nullptr || pNetTCP.get() == nullptr) return;
  // Copied before the record is given up for destruction, so that the comparison below does not
  // read from it.
  const bxMPID handle = info->handle;
  pNetTCP->postDestroyNetInfo(handle);
  // A late close of an earlier connection leaves the current handle alone.
  if (handle == hNet) hNet = bxMPID{};
}

// The caller's buffer must hold Login::kSize bytes, the amount copied at the end whatever the
// lengths of account and password.
void CClientNetIO_M::buildLoginMessage(uint8_t* out) const {
  msg::Login login;
  login.setAccount(sAccount);
  login.setPassword(reinterpret_cast<const uint8_t*>(sPassword.data()), sPassword.size());
  login.version = nClientVersion;
  zephrin::GetFirstEthernetPhysicalAddress(login.mac, sizeof login.mac);
  msg::Bytes bytes;
  msg::encode(login, bytes);
  std::memcpy(out, bytes.data(), msg::Login::kSize);
}

void CClientNetIO_M::OnConnected(NetInfo* info) {
  if (info == nullptr || info->handle != hNet || nMode != 1) return;
  uint8_t login[msg::Login::kSize];
  buildLoginMessage(login);
  // The wrap flag has no effect here: this point is reached in mode 1, and onSendMsg wraps in mode
  // 2.
  Send(login, sizeof login, true);
}

NetInfo* CClientNetIO_M::getConnectionInfo() {
  if (pNetTCP.get() == nullptr || isZero(hNet)) return nullptr;
  return pNetTCP->getNetInfo(hNet);
}

void CClientNetIO_M::SetMode(int32_t mode) { nMode = mode; }

void CClientNetIO_M::ProcessMessages() {
  if (pNetTCP.get() == nullptr || pNetTCP->msgQueue() == nullptr) return;
  auto& dispatcher = bxNMsgDispatcher::instance();
  // One tick for the statistics of everything this pass drains.
  const uint32_t now = orvix::kernel::GetTickMs();
  zephrin::MessageStatistics& statistics = zephrin::ConnectionStatistics();
  // Messages come in runs from one connection: its record is looked up
  // again only when the sender changes or some record was destroyed since
  // (a handler may close the very connection whose messages follow).
  bxMPID knownFrom;
  NetInfo* known = nullptr;
  uint64_t knownReleases = 0;
  for (;;) {
    // A handler may have released the transport.
    if (pNetTCP.get() == nullptr) {
      recvRead_ = recvEnd_ = 0;
      return;
    }
    // The offsets are members, so records left over when a pass ends early are taken up by the
    // next pass before the queue is read again.
    if (recvRead_ == recvEnd_) {
      recvRead_ = 0;
      recvEnd_ = pNetTCP->msgQueue()->readPackets(recvBuffer, kRecvBatch, kBufferSize, kRecvEnough);
      if (recvEnd_ == 0) return;
    }
    uint32_t head[3];
    // Copied out because a record can start at an offset that is not aligned for 32-bit reads. The
    // first word holds the size and flags, the other two the sender's handle.
    std::memcpy(head, recvBuffer + recvRead_, sizeof head);
    uint8_t* message = recvBuffer + recvRead_ + orvix::netio::kRecordHeadSize;
    uint32_t length = head[0] & orvix::netio::kPackSizeMask;
    // Moved on before dispatch, so a handler that calls back into this method does not meet the
    // same record again.
    recvRead_ += orvix::netio::kRecordHeadSize + length;
    // A record with a zero word ends the pass as an empty queue does.
    if (head[0] == 0) return;
    const bxMPID from{head[1], head[2]};
    const uint64_t releases = pNetTCP->netInfoReleases();
    NetInfo* info = known;
    // A lookup that found nothing is repeated for the next message, so a null result is not
    // reused.
    if (known == nullptr || from != knownFrom || releases != knownReleases) {
      info = pNetTCP->getNetInfo(from);
      known = info;
      knownFrom = from;
      knownReleases = releases;
    }
    // Events go to the dispatcher directly, without descrambling and even when the record is gone.
    if ((head[0] & orvix::netio::kEventFlag) != 0) {
      dispatcher.process(info, message, &length);
      continue;
    }
    if (info == nullptr) {
      // One line per vanished record, not one per message.
      if (vanishedReported_.insert(from.value()).second)
        LogInfo(
            "[CClientNetIO_M::ProcessMessages] connection hNet(%d,%d) is gone, its messages "
            "are dropped.\r\n",
            static_cast<int>(from.key), static_cast<int>(from.index));
      continue;
    }
    statistics.count(message, length, now);
    onRecvMsg(info, message, length);
  }
}

namespace {

// A message starts with its 16-bit id: one shorter than that would be
// dispatched on a byte that is not its own.
bool holdsItsId(uint32_t length) {
  if (length >= sizeof(uint16_t)) return true;
  LogError("[CClientNetIO_M::onRecvMsg] message of %d bytes has no id, dropped.\r\n",
           static_cast<int>(length));
  return false;
}

}  // namespace

void CClientNetIO_M::onRecvMsg(NetInfo* info, uint8_t* buffer, uint32_t length) {
  auto& dispatcher = bxNMsgDispatcher::instance();
  if (!bEncrypt) {
    if (holdsItsId(length)) dispatcher.process(info, buffer, &length);
    return;
  }
  if (length < 2) {
    LogInfo(
        "[CClientNetIO_M::onRecvMsg] scrambled message of %d bytes has no frame header, "
        "dropped.\r\n",
        static_cast<int>(length));
    return;
  }
  // Low byte first, as storeU16 wrote it.
  const uint16_t header = static_cast<uint16_t>(buffer[0] | buffer[1] << 8);
  if (headerKeyed(header)) {
    descramble(buffer + 2, length - 2, header, receiveCounter(*info), receiveValue(*info));
    // Advanced before the length check below, so a frame dropped for having no id still counts, as
    // it did for the sender. Frames with an unkeyed header use zeros and leave the counter alone.
    ++receiveCounter(*info);
  } else {
    descramble(buffer + 2, length - 2, header, 0, 0);
  }
  uint32_t body = length - 2;
  if (holdsItsId(body)) dispatcher.process(info, buffer + 2, &body);
}

void CClientNetIO_M::KeepAlive(float frameSeconds) {
  keepAliveSeconds_ += frameSeconds;
  // The interval is in milliseconds: 5000 lets a message out once more than 5 seconds have added
  // up.
  if (!(keepAliveSeconds_ > static_cast<float>(nConnectionCheckInterval) * 0.001f)) return;
  // Starts again from zero even if no message goes out below, so without a login connection the
  // next try is a full interval away.
  keepAliveSeconds_ = 0;
  NetInfo* info = getConnectionInfo();
  if (info == nullptr || info->handle != hLoginNet) return;
  msg::Bytes bytes;
  msg::encode(msg::KeepAlive{.token = nSessionValue, .tick = tickSource_()}, bytes);
  // Sent unwrapped, so in mode 2 it carries no relay header.
  Send(bytes.data(), static_cast<uint32_t>(bytes.size()), false);
  // Set after the send, so the keep-alive itself is scrambled with the old value and the frames
  // after it with nSeed. A seed from TakeGatewaySeed reaches the sending side here.
  sendValue(*info) = nSeed;
}

// Both directions change at once. The seed and token are stored even without a record, but then
// hLoginNet is not updated.
void CClientNetIO_M::TakeLoginSeed(NetInfo* info, uint32_t seed, uint32_t token) {
  nSessionValue = token;
  nSeed = seed;
  if (info == nullptr) return;
  sendValue(*info) = seed;
  receiveValue(*info) = seed;
  hLoginNet = info->handle;
}

// Changes the receiving value at once and leaves the sending value to the next KeepAlive, which
// first sends one message under the old value. Setting both here would scramble that message with
// the new seed.
void CClientNetIO_M::TakeGatewaySeed(NetInfo* info, uint32_t seed) {
  nSeed = seed;
  if (info == nullptr) return;
  receiveValue(*info) = seed;
  hLoginNet = info->handle;
}

}  // namespace cvgame::net
