// The consignment sale list's sorts (OneTypeItemSaleMap::sort) by name
// and by price over one category of 1000 offers with a filter that keeps
// about half of them, the item names from a generated item table. The
// anchor, in the same run: std::stable_sort of the same (name, key) and
// (price, key) pairs, the names fetched once before, and the same filter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/dialogs/items/item_sale_list.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::dialogs::ItemSaleRecord;
using client::dialogs::OneTypeItemSaleMap;

// Each of the 200 types is named by exactly five of the 1000 offers, because the id step of 7 in
// Market shares no factor with 200. That step is odd too, so odd offers get odd types, and the
// filter keeps exactly 500 offers.
constexpr int32_t kOffers = 1000;
constexpr int32_t kItemTypes = 200;
constexpr uint32_t kFirstItem = 3000;
// Kept by every second item type's name ("sword 17 blue" and the like).
const std::string kFilter = "blue";

// The fixture is built once. The constructor body can use disk and offers because both members are
// initialised before it runs, and disk stays a member so that the mounted directory lasts as long
// as the offers do.
struct Market {
  Market() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    // The virtual directory has to exist before the mount puts the temporary folder behind it. The
    // data directory set next is this same virtual path, so item.bin is written on the real disk
    // but read through the kernel's file system.
    q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    cvdata::SetDataDirectory("/data/config/");
    std::vector<cvdata::test::TestItem> items;
    for (int32_t i = 0; i < kItemTypes; ++i) {
      cvdata::test::TestItem item = cvdata::test::ItemOfKind(kFirstItem + i, 512, 1);
      // 37 shares no factor with 200, so each type gets a number of its own, and names do not run
      // in id order: type 1 is "sword 37 blue", type 2 "sword 74 red", type 6 "sword 22 red".
      item.name = "sword " + std::to_string((i * 37) % kItemTypes) + (i % 2 ? " blue" : " red");
      items.push_back(item);
    }
    disk.write("item.bin", cvdata::test::itemBin(items));
    // Assigning a fresh object drops whatever the shared instance held before this item.bin was in
    // place.
    cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
    // Offers of 125 sellers of 8 slots, prices with many repeats.
    for (int32_t i = 0; i < kOffers; ++i) {
      ItemSaleRecord record;
      // Seller and slot together are different for each offer: offer 17 is seller 102, slot 1, and
      // the last, offer 999, is seller 224, slot 7.
      record.sellerId = 100 + static_cast<uint32_t>(i / 8);
      record.slot = static_cast<uint32_t>(i % 8);
      record.itemId = kFirstItem + static_cast<uint32_t>((i * 7) % kItemTypes);
      // The remainder takes 300 values, so prices run from 0 to 2990 in steps of 10 and each
      // occurs three or four times, which gives the sort ties to settle. Offer 1 costs 1190. The
      // largest product, 999 * 7919, still fits in 32 bits.
      record.price = static_cast<uint32_t>((i * 7919) % 300) * 10;
      offers.add(record);
    }
  }

  orvix::test::TempDir disk;
  OneTypeItemSaleMap offers{0};
};

Market& market() {
  static Market m;
  return m;
}

void BM_SortByName(benchmark::State& state) {
  OneTypeItemSaleMap& offers = market().offers;
  for (auto _ : state) {
    offers.sort(OneTypeItemSaleMap::kByName, kFilter);
    benchmark::DoNotOptimize(offers.view(OneTypeItemSaleMap::kByName)->data());
  }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMicrosecond);

void BM_SortByPrice(benchmark::State& state) {
  OneTypeItemSaleMap& offers = market().offers;
  for (auto _ : state) {
    offers.sort(OneTypeItemSaleMap::kByPrice, kFilter);
    benchmark::DoNotOptimize(offers.view(OneTypeItemSaleMap::kByPrice)->data());
  }
}
BENCHMARK(BM_SortByPrice)->Unit(benchmark::kMicrosecond);

// The anchor's input: each offer's key, price and name, fetched once.
struct Plain {
  uint64_t key;
  uint32_t price;
  std::string name;
};
// Both anchors call this before their timed loop, so the name lookups are not part of the floor.
std::vector<Plain> plainOffers() {
  std::vector<Plain> plain;
  for (const auto& [key, record] : market().offers.entries())
    plain.push_back({key, record.price, client::dialogs::SaleItemName(record.itemId)});
  return plain;
}

void BM_StableSortNameFloor(benchmark::State& state) {
  const std::vector<Plain> plain = plainOffers();
  for (auto _ : state) {
    // The pairs are filtered and copied anew in each iteration. Otherwise the second pass would
    // sort input that is already in order.
    std::vector<std::pair<std::string, uint64_t>> pairs;
    for (const Plain& p : plain)
      if (p.name.find(kFilter) != std::string::npos) pairs.emplace_back(p.name, p.key);
    // Names compare byte by byte, so "sword 101 blue" comes before "sword 11 blue", and that
    // before "sword 3 blue".
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_StableSortNameFloor)->Unit(benchmark::kMicrosecond);

void BM_StableSortPriceFloor(benchmark::State& state) {
  const std::vector<Plain> plain = plainOffers();
  for (auto _ : state) {
    std::vector<std::pair<uint32_t, uint64_t>> pairs;
    for (const Plain& p : plain)
      if (p.name.find(kFilter) != std::string::npos) pairs.emplace_back(p.price, p.key);
    // Highest price first; offers at the same price keep the order in which entries() gave them.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    benchmark::DoNotOptimize(pairs.data());
  }
}
BENCHMARK(BM_StableSortPriceFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Building the market here keeps its set-up out of the first benchmark's time.
  Market& m = market();
  m.offers.sort(OneTypeItemSaleMap::kByName, kFilter);
  const size_t kept = m.offers.view(OneTypeItemSaleMap::kByName)->size();
  // With the names loaded the filter keeps 500. Keeping none or all means it did not tell the
  // names apart, and the timings would then describe a different amount of work.
  if (kept == 0 || kept == static_cast<size_t>(kOffers)) {
    std::fprintf(stderr, "the item table did not come up: the filter kept %zu of %d offers\n", kept,
                 kOffers);
    return 1;
  }
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nthe sale list's sorts of %d offers (%zu kept by the filter) (us):\n", kOffers,
              kept);
  reporter.printRatio("sort by name / stable_sort", "BM_SortByName", "BM_StableSortNameFloor");
  reporter.printRatio("sort by price / stable_sort", "BM_SortByPrice", "BM_StableSortPriceFloor");
  std::printf("aim: at most 3x, under 2000 us a sort\n");
  benchmark::Shutdown();
  return 0;
}
