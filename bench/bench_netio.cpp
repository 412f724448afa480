// Messages of 200 bytes and 16 KiB sent through the client's transport model
// to an echo stand-in on 127.0.0.1 and back through the message queue and
// the dispatcher, against a plain blocking socket talking to the same echo.
// Both sides keep the same number of messages in flight (64 KiB worth) and
// check every echoed byte count; a lost or short message fails the program.
// Prints messages per second of both and the ratio (model / plain time).
// Then the idle cost: the processor time of the whole process over a fixed
// idle interval with the model open and no traffic (no connection, then one
// idle connection), beside the anchor, a thread blocked in a poll.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "game_server_peer.h"
#include "nblock/net_tcp_nblock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/msg_dispatcher.h"
#include "platform/poll_wakeup.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

using orvix::kernel::bxMPID;
using orvix::testpeer::GameServerPeer;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

constexpr uint16_t kEchoId = 42;
bool failed = false;

size_t windowFor(size_t size) { return std::max<size_t>(1, 65536 / (size + 4)); }
// A message above 16380 bytes leaves the model as fragments of 16378 data
// bytes, each echoed as a record of its own.
size_t fragmentsFor(size_t size) { return size <= 16380 ? 1 : (size - 2 + 16377) / 16378; }

struct Counter : orvix::netio::bxNMsgProcedurer {
  bool process(orvix::netio::NetInfo*, const uint8_t*, uint32_t* size) override {
    ++messages;
    bytes += *size & orvix::netio::kPackSizeMask;
    return true;
  }
  uint64_t messages = 0;
  uint64_t bytes = 0;
};

void BM_ModelEcho(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t window = windowFor(size);
  GameServerPeer peer;
  auto model = std::make_unique<orvix::netio::NetTCPNBlock>();
  model->setSocketOptions(0, 0, 1);
  model->createMsgQueue(4096, 2u << 20);
  bxMPID handle = model->connect("127.0.0.1", peer.port());
  if (!peer.accept()) {
    failed = true;
    state.SkipWithError("no connection");
    return;
  }
  peer.startEcho();
  orvix::netio::bxNMsgDispatcher dispatcher;
  Counter counter;
  dispatcher.Register(kEchoId, &counter);
  std::vector<uint8_t> message = makeMessage(kEchoId, std::vector<uint8_t>(size - 2, 7));
  std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
  auto drainOne = [&](bool* ok) {
    for (int waits = 0; waits < 5000; ++waits) {
      uint32_t header = 0;
      bxMPID from;
      model->msgQueue()->readPacket(&header, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                    &from);
      if (header == 0) {
        q5Kernel_WaitForSingleObject(model->msgSemaphore(), 1);
        continue;
      }
      if (header & orvix::netio::kEventFlag) continue;  // the established event
      uint32_t length = header;
      dispatcher.process(model->getNetInfo(from), buffer.data(), &length);
      return;
    }
    *ok = false;
  };
  bool ok = true;
  const size_t fragments = fragmentsFor(size);
  for (auto _ : state) {
    for (size_t i = 0; i < window; ++i)
      model->send(handle, message.data(), static_cast<uint32_t>(size));
    for (size_t i = 0; i < window * fragments && ok; ++i) drainOne(&ok);
  }
  // Every fragment repeats the 2-byte id.
  if (!ok || counter.bytes != counter.messages / fragments * (size + 2 * (fragments - 1))) {
    failed = true;
    state.SkipWithError("echo lost or cut a message");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * window));
  model->closeNetInfo(handle);
  peer.stopEcho();
}

bool readAll(platform::Socket socket, uint8_t* out, size_t size) {
  while (size > 0) {
    long n = platform::receiveBytes(socket, out, size);
    if (n <= 0) return false;
    out += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void BM_PlainEcho(benchmark::State& state) {
  const size_t size = static_cast<size_t>(state.range(0));
  const size_t window = windowFor(size);
  GameServerPeer peer;
  platform::Socket socket = platform::createTcpSocket();
  platform::setNoDelay(socket, true);
  if (!platform::connectSocket(socket, 0x7F000001, peer.port()) || !peer.accept()) {
    failed = true;
    state.SkipWithError("no connection");
    return;
  }
  peer.startEcho();
  std::vector<uint8_t> packet = makePacket(static_cast<uint32_t>(size),
                                           makeMessage(kEchoId, std::vector<uint8_t>(size - 2, 7)));
  std::vector<uint8_t> back(packet.size());
  bool ok = true;
  for (auto _ : state) {
    for (size_t i = 0; i < window; ++i)
      ok = ok && platform::sendBytes(socket, packet.data(), packet.size()) ==
                     static_cast<long>(packet.size());
    for (size_t i = 0; i < window && ok; ++i) {
      ok = readAll(socket, back.data(), back.size());
      uint32_t header;
      std::memcpy(&header, back.data(), 4);
      ok = ok && header == size;
    }
  }
  if (!ok) {
    failed = true;
    state.SkipWithError("echo lost or cut a message");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * window));
  platform::closeSocket(socket);
  peer.stopEcho();
}

BENCHMARK(BM_ModelEcho)->Arg(200)->Arg(16384)->UseRealTime();
BENCHMARK(BM_PlainEcho)->Arg(200)->Arg(16384)->UseRealTime();

constexpr auto kIdleInterval = std::chrono::seconds(2);
// Percent of one core used by the process while idle: the model without a
// connection, with one idle connection, and the anchor. The best of the
// repetitions counts.
double idleCpu[3] = {-1, -1, -1};

void idleMeasure(benchmark::State& state, size_t slot) {
  for (auto _ : state) {
    std::clock_t cpuBefore = std::clock();
    auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(kIdleInterval);
    double cpu = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    double percent = 100.0 * cpu / wall;
    state.counters["cpu_percent"] = percent;
    idleCpu[slot] = idleCpu[slot] < 0 ? percent : std::min(idleCpu[slot], percent);
  }
}

bool established(orvix::netio::NetTCPNBlock& model) {
  std::vector<uint8_t> buffer(orvix::netio::kMaxPayload);
  for (int waits = 0; waits < 5000; ++waits) {
    uint32_t header = 0;
    bxMPID from;
    model.msgQueue()->readPacket(&header, buffer.data(), static_cast<uint32_t>(buffer.size()),
                                 &from);
    if (header & orvix::netio::kEventFlag) return buffer[2] == orvix::netio::NETEVENT_ESTABLISHED;
    q5Kernel_WaitForSingleObject(model.msgSemaphore(), 1);
  }
  return false;
}

void BM_IdleModel(benchmark::State& state) {
  const bool connected = state.range(0) == 1;
  GameServerPeer peer;
  auto model = std::make_unique<orvix::netio::NetTCPNBlock>();
  model->setSocketOptions(0, 0, 1);
  model->createMsgQueue(4096, 2u << 20);
  if (connected) {
    bxMPID handle = model->connect("127.0.0.1", peer.port());
    if (handle == bxMPID{} || !peer.accept() || !established(*model)) {
      failed = true;
      state.SkipWithError("no connection");
      return;
    }
  }
  idleMeasure(state, connected ? 1 : 0);
}

void BM_IdleAnchor(benchmark::State& state) {
  platform::PollWakeup wakeup;
  std::thread blocked([&wakeup] {
    platform::SocketPoll entry = wakeup.pollEntry();
    platform::pollSockets(&entry, 1, -1);
  });
  idleMeasure(state, 2);
  wakeup.signal();
  blocked.join();
}

BENCHMARK(BM_IdleModel)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime();
BENCHMARK(BM_IdleAnchor)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::SilenceConsoleLog();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nEcho round trips, time per window of messages (model / plain socket):\n");
  for (const char* size : {"200", "16384"}) {
    std::string model = std::string("BM_ModelEcho/") + size + "/real_time";
    std::string plain = std::string("BM_PlainEcho/") + size + "/real_time";
    double modelTime = reporter.time(model), plainTime = reporter.time(plain);
    size_t window = windowFor(static_cast<size_t>(std::atoi(size)));
    if (modelTime > 0 && plainTime > 0)
      std::printf("%6s bytes: model %10.0f msg/s, plain %10.0f msg/s, ratio %.2f\n", size,
                  window * 1e9 / modelTime, window * 1e9 / plainTime, modelTime / plainTime);
  }
  if (idleCpu[0] >= 0 && idleCpu[1] >= 0 && idleCpu[2] >= 0)
    std::printf(
        "\nIdle processor time of the process, percent of one core over %d s:\n"
        "  model, no connection %.2f %%; model, one idle connection %.2f %%; "
        "anchor (a thread blocked in poll) %.2f %%\n",
        static_cast<int>(kIdleInterval.count()), idleCpu[0], idleCpu[1], idleCpu[2]);
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a message was lost\n");
  return failed ? 1 : 0;
}
