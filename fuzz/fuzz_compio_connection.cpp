// Drives the completion-port model's connections through a scripted port:
// the input chooses receives of any size and chunking (orderly ends and
// errors too), sends of any size, send completions and failures, closes,
// early give-backs, slow sends and broadcasts. Invariants checked after
// every step: a record is never released while one of its operations is
// still posted, the closed event comes once and only after the last
// operation, and the port never ends an operation the model did not post.
// At the end every connection is closed and drained: each had exactly one
// closed event and every record is gone.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "compio/net_tcp_compio.h"
#include "orvix/kernel/core_config.h"
#include "orvix/netio/framing_fixture.h"
#include "orvix/netio/scripted_port.h"
#include "quiet_log.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::netio::NetTCPCompIO;
using orvix::test::ScriptedPort;

uint32_t fuzzClock = 0;
uint32_t fuzzTick() { return fuzzClock; }

struct Input {
  const uint8_t* data;
  size_t size;
  uint8_t byte() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  uint16_t word() { return static_cast<uint16_t>(byte() | byte() << 8); }
};

struct Connection {
  platform::Socket socket;
  bxMPID handle;
  int closedEvents = 0;
  bool givenBack = false;
};

class Run {
 public:
  Run() {
    auto& config = orvix::kernel::CoreConfig::instance();
    config.setIntegerVar("MAX_PER_IO_REF", 12);
    config.setIntegerVar("MAX_SEND_MSG_TIME", 500);
    config.setIntegerVar("CompIONetInfoPool", 1);
    config.setIntegerVar("CompIOSendPool", 8);
    model_.createMsgQueue(0, 1u << 20);
    auto port = std::make_unique<ScriptedPort>();
    port_ = port.get();
    model_.useIoPort(std::move(port));
    model_.setClock(&fuzzTick);
    NetTCPCompIO::forgetSlowPeers();
  }

  void step(Input& in) {
    uint8_t op = in.byte();
    Connection* c = pick(in.byte());
    switch (op % 10) {
      case 0: adopt(); break;
      case 1:
        if (c) receive(*c, in);
        break;
      case 2:
        if (c) receivePacket(*c, in);
        break;
      case 3:
        if (c) finishReceive(*c, {}, (in.byte() & 1) ? platform::SocketConnectionReset : 0);
        break;
      case 4:
        if (c) send(*c, in);
        break;
      case 5:
        if (c) finishSend(*c, (in.byte() & 3) == 0 ? platform::SocketConnectionReset : 0);
        break;
      case 6:
        if (c) model_.closeNetInfo(c->handle);
        break;
      case 7:
        if (c) giveBack(*c);
        break;
      case 8: fuzzClock += in.word(); break;
      case 9: broadcast(in); break;
    }
    drainQueue();
    check();
  }

  // Closes everything and ends every posted operation.
  void finish() {
    for (Connection& c : connections_) model_.closeNetInfo(c.handle);
    for (int round = 0; round < 100000; ++round) {
      bool any = false;
      for (Connection& c : connections_) {
        auto found = port_->watched.find(c.socket);
        if (found == port_->watched.end() || !owns(c, found->second)) continue;
        if (found->second.receivePending)
          finishReceive(c, {}, 0), any = true;
        else if (!found->second.sends.empty())
          finishSend(c, 0), any = true;
      }
      drainQueue();
      check();
      if (!any) break;
    }
    for (Connection& c : connections_) {
      if (c.closedEvents != 1) __builtin_trap();
      if (!c.givenBack) model_.postDestroyNetInfo(c.handle);
    }
    if (model_.liveRecords() != 0) __builtin_trap();
  }

 private:
  Connection* pick(uint8_t byte) {
    if (connections_.empty()) return nullptr;
    return &connections_[byte % connections_.size()];
  }

  // The port's entry for a socket number belongs to this connection while
  // its record is alive (a number may be reused by a later connection).
  bool owns(const Connection& c, const ScriptedPort::Watched& watched) {
    return watched.key == reinterpret_cast<uintptr_t>(model_.getNetInfo(c.handle));
  }

  void adopt() {
    if (connections_.size() >= 4) return;
    platform::Socket socket = platform::createTcpSocket();
    bxMPID handle = model_.adoptConnection(socket);
    if (handle == bxMPID{}) __builtin_trap();
    connections_.push_back({socket, handle});
  }

  void complete(const platform::Completion& completion) {
    model_.handleCompletion(completion, static_cast<int32_t>(completion.bytes & 1));
  }

  void finishReceive(Connection& c, const std::vector<uint8_t>& bytes, int error) {
    if (!model_.getNetInfo(c.handle)) return;
    platform::Completion completion;
    if (port_->finishReceive(c.socket, bytes, error, &completion)) complete(completion);
  }

  void finishSend(Connection& c, int error) {
    if (!model_.getNetInfo(c.handle)) return;
    platform::Completion completion;
    if (port_->finishSend(c.socket, error, &completion)) complete(completion);
  }

  void receive(Connection& c, Input& in) {
    std::vector<uint8_t> bytes(1 + in.word() % 20000);
    for (uint8_t& b : bytes) b = in.byte();
    finishReceive(c, bytes, 0);
  }

  // A well-formed packet, cut at a point the input chooses.
  void receivePacket(Connection& c, Input& in) {
    uint32_t length = 1 + in.word() % 16384;
    std::vector<uint8_t> packet(4 + length, in.byte());
    packet[0] = static_cast<uint8_t>(length);
    packet[1] = static_cast<uint8_t>(length >> 8);
    size_t cut = std::min<size_t>(packet.size(), 1 + in.word());
    finishReceive(c, std::vector<uint8_t>(packet.begin(), packet.begin() + static_cast<long>(cut)),
                  0);
    if (cut < packet.size())
      finishReceive(c, std::vector<uint8_t>(packet.begin() + static_cast<long>(cut), packet.end()),
                    0);
  }

  void send(Connection& c, Input& in) {
    std::vector<uint8_t> message(in.word() % 40000, in.byte());
    if (!model_.getNetInfo(c.handle)) return;
    model_.send(c.handle, message.data(), static_cast<uint32_t>(message.size()));
  }

  void giveBack(Connection& c) {
    if (c.givenBack || !model_.getNetInfo(c.handle)) return;
    c.givenBack = true;
    model_.postDestroyNetInfo(c.handle);
  }

  void broadcast(Input& in) {
    for (Connection& c : connections_)
      if ((in.byte() & 1) && model_.getNetInfo(c.handle)) model_.addBroadcastTarget(c.handle);
    std::vector<uint8_t> message(1 + in.word() % 16380, 3);
    model_.broadcast(message.data(), static_cast<uint32_t>(message.size()));
  }

  // The owner's side: a closed event is answered by giving the record back.
  void drainQueue() {
    std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
    for (;;) {
      uint32_t header = 0;
      bxMPID handle;
      model_.msgQueue()->readPacket(&header, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                    &handle);
      if (header == 0) return;
      if (!(header & orvix::netio::kEventFlag) || buffer[2] != orvix::netio::NETEVENT_CLOSED)
        continue;
      Connection* c = nullptr;
      for (Connection& candidate : connections_)
        if (candidate.handle == handle) c = &candidate;
      if (!c) __builtin_trap();
      if (++c->closedEvents != 1) __builtin_trap();
      if (port_->watched.count(c->socket) && model_.getNetInfo(handle) &&
          owns(*c, port_->watched[c->socket]))
        __builtin_trap();  // still joined to the port after its closed event
      if (!c->givenBack) {
        c->givenBack = true;
        model_.postDestroyNetInfo(handle);
      }
    }
  }

  void check() {
    if (!port_->ended.empty()) __builtin_trap();  // ended by leaving: was still posted
    for (const Connection& c : connections_) {
      if (model_.getNetInfo(c.handle)) continue;
      if (c.closedEvents != 1) __builtin_trap();  // released before its closed event
    }
  }

  NetTCPCompIO model_;
  ScriptedPort* port_ = nullptr;
  std::vector<Connection> connections_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  Input in{data, size};
  Run run;
  for (int steps = 0; in.size > 0 && steps < 200; ++steps) run.step(in);
  run.finish();
  return 0;
}
