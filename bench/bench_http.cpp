// A 64 MiB file fetched from nginx on 127.0.0.1 by the segmented
// downloader (through ".temp", with its checksum checks and the rename) and
// by one plain curl transfer of the same URL in the same run. The
// downloader runs twice: with nginx as its only site, and with a mirror
// where nobody listens first in the site list (its segments must move to
// nginx). Every result is checked for its size; a short file fails the
// program. Prints the rates and each downloader speed as a multiple of
// curl's (above 1: the downloader is faster).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "nginx_peer.h"
#include "orvix/kernel/checksum16.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "quiet_log.h"
#include "refusing_port.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr size_t kFileSize = 64u << 20;
bool failed = false;

struct Fixture {
  orvix::netio::test::NginxPeer peer;
  orvix::netio::test::RefusingPort closed;
  orvix::test::TempDir dir;
  std::string content;
  orvix::kernel::RemoteDownloadInfo facts{};
  Fixture() : content(kFileSize, '\0') {
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 131 >> 7);
    if (!peer.running() || closed.port() == 0) failed = true;
    peer.put("/big.bin", content, 1600000000);
    facts.modifiedTime = 1600000000;
    facts.size = static_cast<uint32_t>(content.size());
    facts.checksum = CheckSum16(content.data(), content.size(), nullptr);
    facts.crc = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0),
                                            reinterpret_cast<const Bytef*>(content.data()),
                                            static_cast<uInt>(content.size())));
  }
  std::string target() const { return (dir.path() / "big.bin").string(); }
  void check() {
    platform::PathStatus status{};
    if (!platform::statPath(target().c_str(), status) || status.size != kFileSize) failed = true;
    platform::removeFile(target().c_str());
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_Segmented(benchmark::State& state) {
  Fixture& f = Shared();
  for (auto _ : state) {
    if (!orvix::netio::DownloadWholeFile(f.peer.url("/big.bin").c_str(), f.target().c_str(),
                                         &f.facts))
      failed = true;
    f.check();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_SegmentedRefusingMirror(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string sites = f.closed.url("/") + ";" + f.peer.url("/");
  orvix::netio::SetDownloadSites(sites.c_str());
  for (auto _ : state) {
    if (!orvix::netio::DownloadWholeFile("/big.bin", f.target().c_str(), &f.facts)) failed = true;
    f.check();
  }
  orvix::netio::SetDownloadSites("");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void BM_Curl(benchmark::State& state) {
  Fixture& f = Shared();
  std::string command = "curl -s -o '" + f.target() + "' '" + f.peer.url("/big.bin") + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) failed = true;
    f.check();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

BENCHMARK(BM_Segmented)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentedRefusingMirror)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Curl)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::SilenceConsoleLog();  // the refused connections' Error lines are expected
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double curl = reporter.time("BM_Curl/iterations:4/real_time");
  const struct {
    const char* name;
    const char* run;
  } rows[] = {{"one site", "BM_Segmented/iterations:4/real_time"},
              {"refusing mirror first", "BM_SegmentedRefusingMirror/iterations:4/real_time"}};
  std::printf("\n64 MiB over loopback, curl %.0f MiB/s\n", curl > 0 ? 64e3 / curl : 0.0);
  for (const auto& row : rows) {
    const double ours = reporter.time(row.run);
    if (ours > 0 && curl > 0)
      std::printf(
          "  downloader, %s: %.0f MiB/s, %.2fx curl's speed (curl time / downloader time)\n",
          row.name, 64e3 / ours, curl / ours);
  }
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a download was missing or short\n");
  return failed ? 1 : 0;
}
