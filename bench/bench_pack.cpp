// Reading every file of a large pack through the pack reader (positioned
// read of the stored bytes, then inflation) and through the pack file system
// mounted in a root file system (Open, Read, Close of each file), against
// inflating the same stored blobs with zlib's uncompress straight from
// memory, in the same run. Prints each throughput as a share of zlib's.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_system.h"
#include "quiet_log.h"
#include "support/pack_fixtures.h"
#include "timing_reporter.h"
#include "vfs/packs/bxp_pack.h"

namespace {

using orvix::kernel::BxpFileEntry;
using orvix::kernel::BxpPack;
using orvix::test::Bytes;

constexpr int kFiles = 300;

// One generated pack for the whole run: text-like and noise-like files of
// 8 to 200 KiB, all zlib-compressed.
struct LargePack {
  orvix::test::TempDir dir;
  std::string path;
  std::vector<Bytes> stored;
  std::vector<uint32_t> sizes;
  uint64_t unpackedBytes = 0;

  LargePack() {
    std::vector<orvix::test::PackFixtureEntry> entries;
    for (int i = 0; i < kFiles; ++i) {
      const size_t size = 8192 + (static_cast<size_t>(i) * 7919) % (192 * 1024);
      Bytes data =
          i % 4 == 0 ? orvix::test::noiseBytes(size, i) : orvix::test::sampleText(size / 30);
      entries.push_back(orvix::test::packEntry("/data/file" + std::to_string(i), data, true));
      stored.push_back(entries.back().stored);
      sizes.push_back(static_cast<uint32_t>(data.size()));
      unpackedBytes += data.size();
    }
    path = dir.write("large.bxp", orvix::test::makePack(2, entries));
  }
};

LargePack& largePack() {
  static LargePack pack;
  return pack;
}

void BM_PackReader(benchmark::State& state) {
  LargePack& fixture = largePack();
  BxpPack pack;
  if (!pack.open(fixture.path.c_str())) {
    state.SkipWithError("pack did not open");
    return;
  }
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (const auto& [name, entry] : pack.files()) {
      if (!pack.readEntry(entry, out)) state.SkipWithError("read failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_PackReader)->Unit(benchmark::kMillisecond);

void BM_PackFileSystem(benchmark::State& state) {
  LargePack& fixture = largePack();
  orvix::kernel::q5FileSystem root;
  if (!root.CreateDirectory("/pack") ||
      !root.MountVFS("/pack", orvix::kernel::VFS_TYPE_BXP, fixture.path.c_str())) {
    state.SkipWithError("pack did not mount");
    return;
  }
  std::vector<std::string> paths;
  for (int i = 0; i < kFiles; ++i) paths.push_back("/pack/data/file" + std::to_string(i));
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (const std::string& path : paths) {
      orvix::kernel::q5File* file = root.Open(path.c_str(), orvix::kernel::VFS_OPEN_READ);
      if (file == nullptr) {
        state.SkipWithError("open failed");
        return;
      }
      out.resize(static_cast<size_t>(root.GetSize(file)));
      if (root.Read(file, out.data(), static_cast<uint32_t>(out.size())) != out.size())
        state.SkipWithError("read failed");
      benchmark::DoNotOptimize(out.data());
      root.Close(file);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_PackFileSystem)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompress(benchmark::State& state) {
  LargePack& fixture = largePack();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    for (size_t i = 0; i < fixture.stored.size(); ++i) {
      out.resize(fixture.sizes[i]);
      uLongf length = fixture.sizes[i];
      if (uncompress(out.data(), &length, fixture.stored[i].data(), fixture.stored[i].size()) !=
          Z_OK)
        state.SkipWithError("uncompress failed");
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.unpackedBytes));
}
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  orvix::bench::SilenceConsoleLog();
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double zlib = reporter.time("BM_ZlibUncompress");
  for (const char* name : {"BM_PackReader", "BM_PackFileSystem"}) {
    const double time = reporter.time(name);
    if (time > 0 && zlib > 0)
      std::printf(
          "%s throughput / zlib uncompress throughput = %.3f, by CPU time %.3f (target >= 1.5)\n",
          name, zlib / time, reporter.cpuRatio("BM_ZlibUncompress", name));
  }
  benchmark::Shutdown();
  return 0;
}
