// A million items written in their compact form and read back, against
// memcpy of the same million 73-byte records. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "timing_reporter.h"
#include "zephrin/item.h"

namespace {

// Times a million varied items packed back to back in compact form and unpacked again, against
// copying the same records out and back with memcpy. Both benchmarks build their items with
// makeItems before timing starts. A decoding failure is kept in a file-wide flag, which main turns
// into the exit code.
constexpr int kItems = 1000000;

std::vector<zephrin::Item> makeItems() {
  std::vector<zephrin::Item> items(kItems);
  // The different divisors mix the optional fields: item 6 has a name and a unique id, item 35 a
  // hole and a time, and item 1 none of these.
  for (int i = 0; i < kItems; ++i) {
    zephrin::Item& item = items[i];
    item.nID = 70000 + i % 500;
    item.cSlot = static_cast<uint8_t>(i % 30);
    item.wCountOrEndure = static_cast<uint16_t>(1 + i % 20);
    if (i % 3 == 0) std::strcpy(item.name, "Blade of dawn");
    if (i % 2 == 0) item.nUID = static_cast<uint32_t>(i);
    if (i % 5 == 0) item.setHole(1, 7);
    if (i % 7 == 0) item.nTime = -static_cast<int32_t>(i);
  }
  return items;
}

bool failed = false;

void BM_CompactRoundTrip(benchmark::State& state) {
  const std::vector<zephrin::Item> items = makeItems();
  // Room for the largest compact form of each item, so the packed bytes fit whatever their mix.
  std::vector<uint8_t> wire(kItems * zephrin::kCompactItemMax);
  std::vector<zephrin::Item> back(kItems);
  for (auto _ : state) {
    size_t at = 0;
    zephrin::CompactItem out;
    for (const zephrin::Item& item : items) {
      const int32_t n = item.encode(out, false, 1);
      std::memcpy(wire.data() + at, out.data(), static_cast<size_t>(n));
      at += static_cast<size_t>(n);
    }
    size_t read = 0;
    for (zephrin::Item& item : back) {
      const int32_t n = item.decode(wire.data() + read, static_cast<int32_t>(at - read), false, 1);
      // A zero length would never advance the read position, so this pass stops here; the flag is
      // reported after the loop.
      if (n == 0) {
        failed = true;
        break;
      }
      read += static_cast<size_t>(n);
    }
    benchmark::DoNotOptimize(back.data());
  }
  if (failed) state.SkipWithError("an item did not decode");
}
BENCHMARK(BM_CompactRoundTrip)->Unit(benchmark::kMillisecond);

void BM_MemcpyRecords(benchmark::State& state) {
  const std::vector<zephrin::Item> items = makeItems();
  std::vector<uint8_t> wire(kItems * sizeof(zephrin::Item));
  std::vector<zephrin::Item> back(kItems);
  for (auto _ : state) {
    std::memcpy(wire.data(), items.data(), wire.size());
    // The cast to void* tells the compiler that overwriting class objects byte by byte is
    // intended.
    std::memcpy(static_cast<void*>(back.data()), wire.data(), wire.size());
    benchmark::DoNotOptimize(back.data());
    // Makes the compiler treat the copied memory as read, so the copies cannot be dropped.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyRecords)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d items written and read, compact form against memcpy of records:\n", kItems);
  reporter.printRatio("compact / memcpy", "BM_CompactRoundTrip", "BM_MemcpyRecords");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: an item did not decode\n");
  return failed ? 1 : 0;
}
