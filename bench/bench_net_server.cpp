// The server-style transport models under loopback load: 64 and 512 clients
// each send a 200-byte message and wait for it to come back; the
// completion-port model echoes every message through its queue and send,
// and a plain epoll echo server written here serves the same clients in the
// same run. The select model runs the same load with 32 clients, for
// information. Every echo is checked; a lost or short one fails the program.
// Prints messages per second of each and the ratio (server / plain epoll).
#include <benchmark/benchmark.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "compio/net_tcp_compio.h"
#include "game_server_peer.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"
#include "quiet_log.h"
#include "raw_client.h"
#include "select/net_tcp_select.h"
#include "timing_reporter.h"

namespace {

using orvix::kernel::bxMPID;
// The size counts the 2-byte id and 198 bytes of data. With the 4-byte header in front, each frame
// takes 204 bytes on the wire.
constexpr size_t kMessageSize = 200;
constexpr uint32_t kLoopback = 0x7F000001;
// Set by any benchmark that fails, and turned into the exit code by main().
bool failed = false;

// The clients: blocking sockets, one message each in flight per round.
class Clients {
 public:
  Clients(uint16_t port, int count) {
    packet_ = orvix::testpeer::makePacket(
        kMessageSize, orvix::testpeer::makeMessage(7, std::vector<uint8_t>(kMessageSize - 2, 3)));
    for (int i = 0; i < count; ++i) {
      platform::Socket socket = platform::createTcpSocket();
      platform::setNoDelay(socket, true);
      // A failed connection is only noted here. The socket is still stored, so the destructor
      // closes it like the others.
      if (!platform::connectSocket(socket, kLoopback, port)) ok_ = false;
      sockets_.push_back(socket);
    }
  }
  ~Clients() {
    for (platform::Socket socket : sockets_) platform::closeSocket(socket);
  }
  bool ok() const { return ok_; }

  // Every client sends one message, then every client reads its echo.
  bool round() {
    // All sends come before the first read, so a round has one message per client in flight at
    // once. A short send ends the round as a failure.
    for (platform::Socket socket : sockets_)
      if (platform::sendBytes(socket, packet_.data(), packet_.size()) !=
          static_cast<long>(packet_.size()))
        return false;
    std::vector<uint8_t> back(packet_.size());
    // Echoes are read in client order, whatever order they arrive in; early ones wait in their
    // socket's receive buffer. Comparing the whole packet also catches a changed header.
    for (platform::Socket socket : sockets_)
      if (!readAll(socket, back.data(), back.size()) || back != packet_) return false;
    return true;
  }

 private:
  // TCP may deliver an echo in pieces, for instance 100 bytes and then 104, so reading goes on
  // until the full size is there. The poll limit applies to each wait anew and turns a lost
  // message into a failure instead of a hang.
  static bool readAll(platform::Socket socket, uint8_t* out, size_t size) {
    while (size > 0) {
      platform::SocketPoll poll{socket, true, false, false, false, false};
      if (platform::pollSockets(&poll, 1, 5000) <= 0) return false;
      long n = platform::receiveBytes(socket, out, size);
      if (n <= 0) return false;
      out += n;
      size -= static_cast<size_t>(n);
    }
    return true;
  }

  std::vector<platform::Socket> sockets_;
  std::vector<uint8_t> packet_;
  bool ok_ = true;
};

// The owner of a transport: drains its queue and sends every message back.
class EchoOwner {
 public:
  explicit EchoOwner(orvix::netio::NetTCP& model) : model_(model), thread_([this] { run(); }) {}
  // The thread looks at the flag between messages and after each bounded wait, so the join returns
  // soon after the flag is set.
  ~EchoOwner() {
    stop_ = true;
    thread_.join();
  }

 private:
  void run() {
    std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
    while (!stop_) {
      uint32_t header = 0;
      bxMPID from;
      model_.msgQueue()->readPacket(&header, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                    &from);
      // A zero header means that the queue had nothing to give. The wait on the semaphore is
      // limited so that the stop flag is seen even without traffic.
      if (header == 0) {
        q5Kernel_WaitForSingleObject(model_.msgSemaphore(), 10);
        continue;
      }
      // Event records, such as an established connection, share the queue with the messages but
      // hold nothing to echo.
      if (header & orvix::netio::kEventFlag) continue;
      model_.send(from, buffer.data(), header & orvix::netio::kPackSizeMask);
    }
  }

  orvix::netio::NetTCP& model_;
  std::atomic<bool> stop_{false};
  // Declared last because members are initialized in this order: run() starts at once and uses
  // both the model and the stop flag.
  std::thread thread_;
};

// The plain way: one thread, one epoll set, non-blocking sockets; whole
// frames are written back as they arrive.
class EpollEchoServer {
 public:
  EpollEchoServer() {
    listener_ = platform::createTcpSocket();
    // Port 0 lets the system choose a free port, which is read back below for the clients.
    platform::bindSocket(listener_, kLoopback, 0);
    platform::listenSocket(listener_, 1024);
    // accept() loops until no connection is pending; on a blocking listener its last call would
    // stall the whole server.
    platform::setNonBlocking(listener_, true);
    port_ = platform::localPort(listener_);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    watch(listener_);
    // Started last, when the listener and the epoll set that run() uses are ready.
    thread_ = std::thread([this] { run(); });
  }
  ~EpollEchoServer() {
    stop_ = true;
    // The thread must end before the sockets are closed, since it works on the same map and epoll
    // set without a lock.
    thread_.join();
    for (auto& [socket, held] : held_) platform::closeSocket(socket);
    platform::closeSocket(listener_);
    close(epoll_);
  }
  uint16_t port() const { return port_; }

 private:
  void watch(platform::Socket socket) {
    epoll_event event{};
    // Without EPOLLET the watch is level-triggered, so bytes left after the single read in echo()
    // are reported again by the next epoll_wait.
    event.events = EPOLLIN;
    event.data.fd = socket;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, socket, &event);
  }

  void run() {
    epoll_event events[64];
    while (!stop_) {
      int n = epoll_wait(epoll_, events, 64, 10);
      for (int i = 0; i < n; ++i) {
        platform::Socket socket = events[i].data.fd;
        if (socket == listener_)
          accept();
        else
          echo(socket);
      }
    }
  }

  void accept() {
    for (;;) {
      platform::Socket socket = platform::acceptSocket(listener_, nullptr, nullptr);
      if (socket == platform::InvalidSocket) return;
      platform::setNonBlocking(socket, true);
      platform::setNoDelay(socket, true);
      // Creates an empty entry, so the destructor closes this socket even if it never sends
      // anything.
      held_[socket];
      watch(socket);
    }
  }

  void echo(platform::Socket socket) {
    std::vector<uint8_t>& held = held_[socket];
    uint8_t chunk[16384];
    long n = platform::receiveBytes(socket, chunk, sizeof chunk);
    if (n <= 0) return;
    held.insert(held.end(), chunk, chunk + n);
    size_t whole = 0;
    // Counts the bytes of complete frames. If 458 bytes are held, two frames of 204 raise `whole`
    // to 408; the remaining 50 contain a header but not its full frame, so the loop stops.
    while (held.size() - whole >= 4) {
      uint32_t header;
      std::memcpy(&header, held.data() + whole, 4);
      // The low 30 bits of the header are the payload length, and the top two are masked off. The
      // 4 added bytes are the header itself.
      size_t size = (header & 0x3FFFFFFF) + 4;
      if (held.size() - whole < size) break;
      whole += size;
    }
    for (size_t sent = 0; sent < whole;) {
      long written = platform::sendBytes(socket, held.data() + sent, whole - sent);
      if (written > 0) sent += static_cast<size_t>(written);
    }
    // Keeps only the unfinished frame, so the buffer begins with a header again when the next
    // bytes are appended.
    held.erase(held.begin(), held.begin() + static_cast<long>(whole));
  }

  platform::Socket listener_;
  uint16_t port_ = 0;
  int epoll_ = -1;
  std::map<platform::Socket, std::vector<uint8_t>> held_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

void runRounds(benchmark::State& state, uint16_t port, int clients) {
  Clients load(port, clients);
  // The untimed first round is needed because connect can succeed while the connection still waits
  // in the listen backlog.
  bool ok = load.ok() && load.round();  // every connection accepted and served
  for (auto _ : state)
    if (ok) ok = load.round();
  if (!ok) {
    failed = true;
    state.SkipWithError("echo lost or cut a message");
  }
  // One iteration is a full round, so it counts one message per client.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * clients);
}

void BM_CompIOEcho(benchmark::State& state) {
  auto& config = orvix::kernel::CoreConfig::instance();
  config.setIntegerVar("CompIONetInfoPool", 1024);
  config.setIntegerVar("CompIOSendPool", 4096);
  orvix::netio::NetTCPCompIO model;
  model.createMsgQueue(0, 8u << 20);
  orvix::test::ReservedPort reserved;
  uint16_t port = reserved.port();
  if (!model.listen("127.0.0.1", port, 1024)) {
    failed = true;
    state.SkipWithError("no listening socket");
    return;
  }
  // Declared after the model and therefore destroyed first, so its thread has ended before the
  // model goes away. The clients, local to runRounds(), are closed earlier still.
  EchoOwner owner(model);
  runRounds(state, port, static_cast<int>(state.range(0)));
}

void BM_SelectEcho(benchmark::State& state) {
  orvix::netio::NetTCPSelect model;
  model.createMsgQueue(0, 8u << 20);
  orvix::test::ReservedPort reserved;
  uint16_t port = reserved.port();
  // This model needs a successful receive() after listen() before the load starts.
  if (!model.listen("127.0.0.1", port, 64) || !model.receive()) {
    failed = true;
    state.SkipWithError("no listening socket");
    return;
  }
  EchoOwner owner(model);
  runRounds(state, port, static_cast<int>(state.range(0)));
}

void BM_EpollEcho(benchmark::State& state) {
  EpollEchoServer server;
  runRounds(state, server.port(), static_cast<int>(state.range(0)));
}

// Real time is used because much of the work runs in other threads, which the benchmark thread's
// own processor time would miss. It also adds the /real_time ending that main() uses in its
// lookups.
BENCHMARK(BM_CompIOEcho)->Arg(64)->Arg(512)->UseRealTime();
BENCHMARK(BM_SelectEcho)->Arg(32)->UseRealTime();
// The anchor runs with each client count used above, so that every row in main() has a partner.
BENCHMARK(BM_EpollEcho)->Arg(32)->Arg(64)->Arg(512)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::SilenceConsoleLog();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nEcho rounds of 200-byte messages (server / plain epoll):\n");
  const std::pair<const char*, const char*> rows[] = {
      {"BM_CompIOEcho", "64"}, {"BM_CompIOEcho", "512"}, {"BM_SelectEcho", "32"}};
  for (const auto& [name, clients] : rows) {
    std::string server = std::string(name) + "/" + clients + "/real_time";
    std::string plain = std::string("BM_EpollEcho/") + clients + "/real_time";
    double serverTime = reporter.time(server), plainTime = reporter.time(plain);
    double count = std::atof(clients);
    // A row needs both times. They are nanoseconds per round, so 64 clients at 1,000,000 ns give
    // 64,000 messages a second. Dividing the plain time by the server time yields the throughput
    // ratio, where above 1 means the model is faster.
    if (serverTime > 0 && plainTime > 0)
      std::printf("%-14s %4s clients: %10.0f msg/s, epoll %10.0f msg/s, ratio %.2f\n", name,
                  clients, count * 1e9 / serverTime, count * 1e9 / plainTime,
                  plainTime / serverTime);
  }
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a message was lost\n");
  return failed ? 1 : 0;
}
