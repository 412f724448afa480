// The client's receive path on a live connection to a stand-in on
// 127.0.0.1: every input is a run of messages put on the connection's
// receive queue one at a time, sealed with the connection's keys (keyed or
// header-only frames) or handed over raw (frames of any length, also 0 to 3
// bytes), and the receive loop hands them to every registered handler.
// Oracles: a keyed frame of at least its header advances the receive
// counter by one and nothing else does; whatever a handler or the script
// listeners are given is exactly the sealed message, read within its
// length; a sealed message with a handled id reaches a handler, one
// shorter than its id reaches none; and the queue is empty after each
// message.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/net/client_net_io.h"
#include "client/game/net/scrambler.h"
#include "game_server_peer.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/msg_dispatcher.h"
#include "quiet_log.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cvgame::net::CClientNetIO_M;
using orvix::netio::NetInfo;

// Marks the connection up when the transport's event arrives.
struct ConnectionEvents : orvix::netio::bxNMsgProcedurer {
  CClientNetIO_M* connection = nullptr;
  bool up = false;
  bool process(NetInfo* info, const uint8_t* message, uint32_t* size) override {
    if (*size >= 3 && message[2] == orvix::netio::NETEVENT_ESTABLISHED) {
      connection->OnConnected(info);
      up = true;
    }
    return true;
  }
};

// What the handlers were given for the message in flight.
struct Deliveries {
  const Bytes* expected = nullptr;  // null: a raw frame, whose plain text is unknown
  uint32_t count = 0;
  void take(const uint8_t* message, uint32_t length) {
    ++count;
    volatile uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i) sum = sum + message[i];
    (void)sum;
    if (expected == nullptr) return;
    if (length != expected->size()) std::abort();
    for (uint32_t i = 0; i < length; ++i)
      if (message[i] != (*expected)[i]) std::abort();
  }
};

struct Session {
  orvix::testpeer::GameServerPeer peer;
  CClientNetIO_M connection;
  ConnectionEvents events;
  Deliveries deliveries;
  NetInfo* record = nullptr;

  Session() {
    keepKernelLogPrivate();  // the run's log goes to a private folder
    q5Kernel_GetKernelServer()->Initialize();
    orvix::netio::NetIO_Init();
    if (!connection.Init()) std::abort();
    connection.sServerIP = "127.0.0.1";
    connection.nServerPort = peer.port();
    connection.bEncrypt = 1;
    events.connection = &connection;
    auto& dispatcher = orvix::netio::bxNMsgDispatcher::instance();
    cvgame::handlers::RegisterMessageHandlers();
    // The connection's own event handler replaces row 0's for the set-up.
    dispatcher.Register(0, &events);
    if (!connection.ConnectToServer(1, 0) || !peer.accept()) std::abort();
    for (int pass = 0; pass < 500 && !events.up; ++pass) {
      connection.ProcessMessages();
      q5Kernel_WaitForSingleObject(connection.transport()->msgSemaphore(), 20);
    }
    if (!events.up) std::abort();
    record = connection.getConnectionInfo();
    if (record == nullptr) std::abort();
    cvgame::net::receiveValue(*record) = 0x5EEDF00Du;
    cvgame::handlers::RegisterMessageHandlers();  // row 0 back to its handler
    cvgame::handlers::setScriptListeners([this](const uint8_t* message, uint32_t length) {
      deliveries.take(message, length);
      return false;  // a listener-first message goes on to its target
    });
    using cvgame::handlers::Target;
    for (size_t target = 0; target < static_cast<size_t>(Target::Count); ++target)
      cvgame::handlers::setTargetHandler(
          static_cast<Target>(target),
          [this](uint16_t, NetInfo*, const uint8_t* message, uint32_t length) {
            deliveries.take(message, length);
            return 0;
          });
  }

  // Puts one frame on the receive queue and runs the receive loop over it.
  void deliver(const Bytes& frame) {
    uint32_t size = static_cast<uint32_t>(frame.size());
    const orvix::kernel::bxMPID handle = connection.handle();
    auto* queue = connection.transport()->msgQueue();
    if (queue->writePacket(frame.data(), &size, &handle, 0) != frame.size()) std::abort();
    connection.ProcessMessages();
    uint32_t header = 1;
    static Bytes rest(CClientNetIO_M::kBufferSize);
    orvix::kernel::bxMPID from;
    queue->readPacket(&header, rest.data(), CClientNetIO_M::kBufferSize, &from);
    if (header != 0) std::abort();  // the loop left a message behind
  }
};

// A frame header with the body scrambled as the server does.
Bytes seal(const Bytes& message, uint16_t header, uint32_t counter, uint32_t value) {
  Bytes frame{static_cast<uint8_t>(header), static_cast<uint8_t>(header >> 8)};
  frame.insert(frame.end(), message.begin(), message.end());
  const bool keyed = cvgame::net::headerKeyed(header);
  cvgame::net::scramble(frame.data() + 2, static_cast<uint32_t>(message.size()), header,
                        keyed ? counter : 0, keyed ? value : 0);
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  static Session session;
  size_t at = 0;
  // Each message: a kind byte, a two-byte length (cut to what is left),
  // then its bytes.
  while (at + 3 <= size) {
    const uint8_t kind = data[at];
    size_t length = static_cast<size_t>(data[at + 1] | data[at + 2] << 8);
    at += 3;
    if (length > size - at) length = size - at;
    const Bytes body(data + at, data + at + length);
    at += length;
    uint32_t& counter = cvgame::net::receiveCounter(*session.record);
    const uint32_t before = counter;
    uint32_t advance = 0;
    Bytes frame;
    switch (kind & 3) {
      case 0:    // keyed frame
      case 1: {  // header-only frame
        if (body.size() > CClientNetIO_M::kBufferSize - 2) continue;
        const uint16_t header =
            (kind & 3) == 0 ? static_cast<uint16_t>(0x2000 | kind) : static_cast<uint16_t>(0x0101);
        frame = seal(body, header, counter, cvgame::net::receiveValue(*session.record));
        advance = cvgame::net::headerKeyed(header) ? 1 : 0;
        session.deliveries.expected = &body;
        break;
      }
      default: {  // raw frame; kind 3 keeps at most its first 3 bytes
        frame = body;
        if ((kind & 3) == 3 && frame.size() > 3) frame.resize(kind >> 6);
        if (frame.size() > CClientNetIO_M::kBufferSize) continue;
        advance = frame.size() >= 2 &&
                          cvgame::net::headerKeyed(static_cast<uint16_t>(frame[0] | frame[1] << 8))
                      ? 1
                      : 0;
        session.deliveries.expected = nullptr;
        break;
      }
    }
    session.deliveries.count = 0;
    session.deliver(frame);
    if (counter != before + advance) std::abort();
    // A listener-first message reaches the listeners and then its target.
    if (session.deliveries.count > 2) std::abort();
    // A message shorter than its id reaches nothing.
    const size_t messageBytes = (kind & 3) <= 1    ? body.size()
                                : frame.size() < 2 ? 0
                                                   : frame.size() - 2;
    if (messageBytes < 2 && session.deliveries.count != 0) std::abort();
    // A sealed message with a handled id reaches its handler.
    if ((kind & 3) <= 1 && body.size() >= 2 &&
        cvgame::handlers::findRow(static_cast<uint16_t>(body[0] | body[1] << 8)) != nullptr &&
        session.deliveries.count == 0)
      std::abort();
  }
  return 0;
}
