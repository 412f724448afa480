// The client connection's receive loop: ProcessMessages drains 100,000
// queued 32-byte messages with scrambling on and dispatches each to a
// no-op handler; the anchor, in the same run, drains the same queue into a
// buffer without descrambling or dispatch, one record per read. Prints
// messages per second and the ratio (aim: at most 2), and the ratio to the
// same queue drained a batch per read, as the loop takes it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "client/game/net/client_net_io.h"
#include "client/game/net/scrambler.h"
#include "game_server_peer.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/threads.h"
#include "orvix/netio/msg_dispatcher.h"
#include "quiet_log.h"
#include "timing_reporter.h"

namespace {

constexpr int kMessages = 100000;
constexpr uint32_t kSize = 32;
constexpr uint16_t kBenchId = 7010;

struct NoOp : orvix::netio::bxNMsgProcedurer {
  uint64_t count = 0;
  bool process(orvix::netio::NetInfo*, const uint8_t*, uint32_t*) override {
    ++count;
    return true;
  }
};

// One connection to the stand-in, and the 100,000 scrambled messages.
struct Bench {
  orvix::testpeer::GameServerPeer peer;
  std::unique_ptr<cvgame::net::CClientNetIO_M> net;
  std::vector<std::vector<uint8_t>> frames;
  NoOp noOp;

  bool start() {
    orvix::kernel::CoreConfig::instance().setIntegerVar("MsgBuf", 16 << 20);
    q5Kernel_GetKernelServer()->Initialize();
    orvix::netio::NetIO_Init();
    net = std::make_unique<cvgame::net::CClientNetIO_M>();
    if (!net->Init()) return false;
    net->bEncrypt = 1;
    net->sServerIP = "127.0.0.1";
    net->nServerPort = peer.port();
    if (!net->ConnectToServer(1, 0) || !peer.accept()) return false;
    for (int i = 0; i < 200 && net->getConnectionInfo() != nullptr &&
                    net->getConnectionInfo()->state < orvix::netio::NETINFO_CONNECTED;
         ++i)
      q5Kernel_WaitForSingleObject(net->transport()->msgSemaphore(), 10);
    orvix::netio::bxNMsgDispatcher::instance().Register(kBenchId, &noOp);
    orvix::netio::bxNMsgDispatcher::instance().Register(0, &noOp);
    for (int i = 0; i < kMessages; ++i) {
      std::vector<uint8_t> frame(kSize + 2, static_cast<uint8_t>(i));
      const uint16_t header = cvgame::net::frameHeader(static_cast<uint32_t>(i % 65535));
      frame[0] = static_cast<uint8_t>(header);
      frame[1] = static_cast<uint8_t>(header >> 8);
      frame[2] = kBenchId & 0xFF;
      frame[3] = kBenchId >> 8;
      cvgame::net::scramble(frame.data() + 2, kSize, header, static_cast<uint32_t>(i), 0x1234);
      frames.push_back(std::move(frame));
    }
    return net->getConnectionInfo() != nullptr;
  }

  void fill() {
    orvix::netio::NetInfo* info = net->getConnectionInfo();
    cvgame::net::receiveCounter(*info) = 0;
    cvgame::net::receiveValue(*info) = 0x1234;
    const orvix::kernel::bxMPID handle = net->handle();
    for (const auto& frame : frames) {
      const uint32_t header = static_cast<uint32_t>(frame.size());
      net->transport()->msgQueue()->writePacket(frame.data(), &header, &handle, 0);
    }
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_ProcessMessagesScrambled(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    state.PauseTiming();
    b.fill();
    state.ResumeTiming();
    b.net->ProcessMessages();
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ProcessMessagesScrambled)->Unit(benchmark::kMillisecond);

void BM_DrainQueue(benchmark::State& state) {
  Bench& b = bench();
  std::vector<uint8_t> buffer(16384);
  for (auto _ : state) {
    state.PauseTiming();
    b.fill();
    state.ResumeTiming();
    for (;;) {
      uint32_t header = 0;
      orvix::kernel::bxMPID from;
      b.net->transport()->msgQueue()->readPacket(&header, buffer.data(), 16384, &from);
      if (header == 0) break;
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_DrainQueue)->Unit(benchmark::kMillisecond);

// The same queue drained the way the receive loop takes it: a batch of
// records per lock, into one buffer, without descrambling or dispatch.
void BM_DrainQueueBatched(benchmark::State& state) {
  Bench& b = bench();
  std::vector<uint8_t> buffer(cvgame::net::CClientNetIO_M::kRecvBatch);
  for (auto _ : state) {
    state.PauseTiming();
    b.fill();
    state.ResumeTiming();
    while (b.net->transport()->msgQueue()->readPackets(
               buffer.data(), cvgame::net::CClientNetIO_M::kRecvBatch,
               cvgame::net::CClientNetIO_M::kBufferSize) != 0)
      benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_DrainQueueBatched)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::KeepKernelLogPrivate();
  benchmark::Initialize(&argc, argv);
  if (!bench().start()) {
    std::printf("bench_client_net: no connection to the stand-in\n");
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double scrambled = reporter.time("BM_ProcessMessagesScrambled");
  const double drained = reporter.time("BM_DrainQueue");
  if (scrambled > 0 && drained > 0)
    std::printf("messages per second: ProcessMessages %.0f, drain %.0f\n",
                kMessages / (scrambled / 1000.0), kMessages / (drained / 1000.0));
  reporter.printRatio("ProcessMessages vs drain", "BM_ProcessMessagesScrambled", "BM_DrainQueue");
  reporter.printRatio("ProcessMessages vs batched", "BM_ProcessMessagesScrambled",
                      "BM_DrainQueueBatched");
  return 0;
}
