// The walk of the appearance cache: the 13 section readers (with the text
// and equipment accessors of their sections) over 10,000 stored detail
// packs that hold every section with the longest texts and 28 equipment
// entries, against memcpy of the same bytes with a byte sum. Prints the
// ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "timing_reporter.h"
#include "zephrin/player_appear.h"

namespace {

constexpr int kPacks = 10000;
constexpr uint32_t kSections = PlayerAppearPackFlag::kSections;

void text(std::vector<uint8_t>& out, size_t length, char fill) {
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), length, static_cast<uint8_t>(fill));
}

// A pack with all 13 sections: names of 30, 45 and 34 characters, 28
// equipment entries, team texts of 39 and 12.
std::vector<uint8_t> fullPack(uint32_t seed) {
  std::vector<uint8_t> pack(PlayerAppearPackRead::kHeadSize, static_cast<uint8_t>(seed));
  pack[0] = 1327 & 0xFF;
  pack[1] = 1327 >> 8;
  pack[78] = 0xFF;
  pack[79] = 0x1F;
  text(pack, 30, 'n');            // 0: name
  pack.insert(pack.end(), 4, 1);  // 1: guild
  pack.insert(pack.end(), 4, 2);  // 2: faction
  pack.push_back(3);              // 3: soul level
  text(pack, 45, 's');            // 4: stall name
  pack.push_back(9);              // 5: title id, then its text
  text(pack, 34, 't');
  pack.push_back(0);  // 6: equipment
  pack.push_back(28);
  for (uint8_t slot = 0; slot < 28; ++slot) {
    std::vector<uint8_t> entry(PlayerAppearPackRead::kEquipEntrySize, slot);
    entry[4] = slot;
    pack.insert(pack.end(), entry.begin(), entry.end());
  }
  pack.insert(pack.end(), 8, 7);   // 7: mount
  pack.insert(pack.end(), 9, 8);   // 8: vehicle and seat
  pack.insert(pack.end(), 12, 9);  // 9: team head, then two texts
  pack.push_back(39);
  pack.push_back(12);
  pack.insert(pack.end(), 39, 'a');
  pack.insert(pack.end(), 12, 'b');
  pack.insert(pack.end(), 3, 10);   // 10: automatic attack
  pack.insert(pack.end(), 10, 11);  // 11: target
  pack.insert(pack.end(), 13, 12);  // 12: cast
  return pack;
}

struct Cache {
  std::vector<std::unique_ptr<PlayerAppearPackRead>> packs;
  std::vector<uint8_t> bytes;  // the same packs, one after another
  size_t packSize = 0;
};

const Cache& cache() {
  static const Cache made = [] {
    Cache c;
    for (int i = 0; i < kPacks; ++i) {
      const std::vector<uint8_t> pack = fullPack(static_cast<uint32_t>(i));
      c.packSize = pack.size();
      auto reader = std::make_unique<PlayerAppearPackRead>();
      if (!reader->setBuffDetail(pack.data(), static_cast<uint32_t>(pack.size()))) std::abort();
      c.packs.push_back(std::move(reader));
      c.bytes.insert(c.bytes.end(), pack.begin(), pack.end());
    }
    return c;
  }();
  return made;
}

bool failed = false;

// One walk of a stored pack: every section in index order, with its
// accessor; the bytes seen and the text lengths summed.
uint64_t walk(PlayerAppearPackRead& reader) {
  uint64_t sum = 0;
  reader.setNextNeedRead(0);
  for (uint32_t index = 0; index < kSections; ++index) {
    const std::span<const uint8_t> section = reader.getData(index);
    if (section.data() == nullptr) {
      failed = true;
      return sum;
    }
    sum += section.size() + section[0];
    switch (index) {
      case 0: sum += PlayerAppearPackRead::getNameText(section).size(); break;
      case 4: sum += PlayerAppearPackRead::getStallNameText(section).size(); break;
      case 5: sum += PlayerAppearPackRead::getTitleText(section).size(); break;
      case 6: sum += PlayerAppearPackRead::getEquipEntries(section).count; break;
      case 9:
        sum += PlayerAppearPackRead::getTeamText1(section).size() +
               PlayerAppearPackRead::getTeamText2(section).size();
        break;
      default: break;
    }
  }
  return sum;
}

void BM_SectionReaders(benchmark::State& state) {
  const Cache& c = cache();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (const auto& reader : c.packs) sum += walk(*reader);
    benchmark::DoNotOptimize(sum);
  }
  if (failed) state.SkipWithError("a section did not read");
}
BENCHMARK(BM_SectionReaders)->Unit(benchmark::kMicrosecond);

void BM_MemcpyWithByteSum(benchmark::State& state) {
  const Cache& c = cache();
  std::vector<uint8_t> copy(c.bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), c.bytes.data(), copy.size());
    benchmark::ClobberMemory();
    uint64_t sum = 0;
    for (uint8_t byte : copy) sum += byte;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_MemcpyWithByteSum)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%d stored packs of %zu bytes, the 13 readers against memcpy with a byte sum:\n",
              kPacks, cache().packSize);
  reporter.printRatio("readers / memcpy+sum", "BM_SectionReaders", "BM_MemcpyWithByteSum");
  benchmark::Shutdown();
  if (failed) std::fprintf(stderr, "FAILED: a section did not read\n");
  return failed ? 1 : 0;
}
