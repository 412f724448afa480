// The skill book's skill table against plain ways of doing the same work,
// measured in the same run: loading a generated 5,000-record skillbase.bin
// through the virtual file system (the file read whole, every record
// checked and stored) against fread plus std::map insertion of the same
// keys and records; then 100,000 lookups against std::map::find. Google
// Benchmark measures each way; then ten alternating rounds of each pair
// give medians and their ratio. Aim: at most 1.5 times the anchor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/dialogs/character/skill_table_writer.h"
#include "client/dialogs/character/skill_tables.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using client::dialogs::SkillInfoClient;
using client::dialogs::SkillKey;
using client::dialogs::SkillTables;

constexpr int kRecords = 5000;
// Record i gets id 1 + i / 4 and level 1 + i % 4, so record 5 is id 2 at level 2. The 5,000
// records thus cover 1,250 ids, and no id and level pair occurs twice.
constexpr int kLevels = 4;
constexpr int kLookups = 100000;
constexpr const char* kVirtualFile = "/benchskills/skillbase.bin";

// Writes the generated file once and makes it reachable in two ways: through the mounted virtual
// folder for the table, and as a plain disk path for fread. Both sides therefore parse the same
// bytes. The keys are kept in file order for the lookups.
struct Folder {
  Folder() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/benchskills");
    q5Kernel_MountVFS("/benchskills", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    std::string bytes;
    for (int i = 0; i < kRecords; ++i) {
      SkillInfoClient record;
      record._wID = static_cast<uint16_t>(1 + i / kLevels);
      record._cLevel = static_cast<uint8_t>(1 + i % kLevels);
      std::snprintf(record.name, sizeof record.name, "skill %d", i);
      record._wUseMP = static_cast<uint16_t>(i);
      record.func[0] = 16;
      record.valueX[0] = i;
      record._nIcon = 3000 + i;
      record._sDesc = "a description of skill " + std::to_string(i);
      client::dialogs::AppendSkillRecord(record, bytes);
      keys.push_back(SkillKey(record._wID, record._cLevel));
    }
    disk.write("skillbase.bin", bytes);
    diskPath = (disk.path() / "skillbase.bin").string();
  }
  orvix::test::TempDir disk;
  std::vector<uint32_t> keys;
  std::string diskPath;
};

// Built on the first call. tableLoad opens the virtual path without calling this itself, so the
// mount and the file have to exist before it runs.
Folder& folder() {
  static Folder instance;
  return instance;
}

// Starts from a new table each time, so every call reads and stores the whole file instead of
// finding it already loaded.
size_t tableLoad() {
  SkillTables table;
  table.loadSkillFromBin(kVirtualFile);
  return table.skills().size();
}

// The same record as the anchor keeps it: the fixed bytes, icon and text.
struct PlainSkill {
  // At most 30 bytes are copied in and the struct is value-initialised, so the last byte stays
  // zero and ends the text.
  char name[31];
  uint8_t block[86];
  std::string desc;
};

// Two bytes, low one first: 0x34 0x12 gives 0x1234. The shift binds tighter than the or.
size_t readSize(const uint8_t* at) { return at[0] | size_t{at[1]} << 8; }

size_t freadMapInsert() {
  std::FILE* file = std::fopen(folder().diskPath.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size), '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::map<uint32_t, PlainSkill> skills;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  // A record opens with five bytes: id (2), level (1) and name length (2). Fewer than five left
  // ends the loop.
  while (at + 5 <= got) {
    const uint32_t key = SkillKey(static_cast<uint16_t>(readSize(data + at)), data[at + 2]);
    const size_t nameBytes = readSize(data + at + 3);
    at += 5;
    // The 88 bytes after the name are the 86 fixed ones and the two-byte description length.
    // Testing them together with the name keeps the reads below inside the buffer; a cut-off
    // record ends the parse and the earlier ones are kept.
    if (at + nameBytes + 88 > got) break;
    PlainSkill skill{};
    std::memcpy(skill.name, data + at, nameBytes < 30 ? nameBytes : 30);
    at += nameBytes;
    std::memcpy(skill.block, data + at, 86);
    const size_t descBytes = readSize(data + at + 86);
    at += 88;
    if (at + descBytes > got) break;
    skill.desc.assign(reinterpret_cast<const char*>(data + at), descBytes);
    at += descBytes;
    // A repeated key would replace the earlier record, so the returned size counts distinct keys.
    skills[key] = std::move(skill);
  }
  return skills.size();
}

// Loads on the first call only; later calls find the table filled, so the lookups are measured
// without the file read.
SkillTables& loadedTable() {
  static SkillTables table;
  if (table.skills().empty()) table.loadSkillFromBin(kVirtualFile);
  return table;
}

size_t tableLookups() {
  SkillTables& table = loadedTable();
  const std::vector<uint32_t>& keys = folder().keys;
  size_t icons = 0;
  for (int i = 0; i < kLookups; ++i) {
    // 7919 shares no factor with 5,000, so the index jumps about (0, 2919, 838, ...) yet visits
    // every key once before repeating. 100,000 lookups make 20 full passes. mapFinds uses the same
    // sequence.
    const uint32_t key = keys[(static_cast<size_t>(i) * 7919) % keys.size()];
    // Takes the id from the upper sixteen bits of the key and the level from its low byte. The
    // result is dereferenced directly, so every key must be in the table.
    icons += static_cast<size_t>(
        table.skill(static_cast<uint16_t>(key >> 16), static_cast<uint8_t>(key))->_nIcon);
  }
  return icons;
}

const std::map<uint32_t, PlainSkill>& plainMap() {
  static const std::map<uint32_t, PlainSkill> map = [] {
    std::map<uint32_t, PlainSkill> all;
    // The text gives mapFinds a field to read from each record it finds, as tableLookups reads the
    // icon.
    for (uint32_t key : folder().keys) all[key].desc = std::to_string(key);
    return all;
  }();
  return map;
}

size_t mapFinds() {
  const std::map<uint32_t, PlainSkill>& map = plainMap();
  const std::vector<uint32_t>& keys = folder().keys;
  size_t bytes = 0;
  for (int i = 0; i < kLookups; ++i)
    bytes += map.find(keys[(static_cast<size_t>(i) * 7919) % keys.size()])->second.desc.size();
  return bytes;
}

// Calls folder() ahead of the loop so that writing and mounting the file stay out of the measured
// time.
void run(benchmark::State& state, size_t (*work)()) {
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

// Google Benchmark reports these as "run/" plus the second argument; the names passed to
// printRatio in main have to match.
BENCHMARK_CAPTURE(run, SkillTableLoad, tableLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, FreadMapInsert, freadMapInsert)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, SkillLookups, tableLookups)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StdMapFind, mapFinds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ms):\n");
  reporter.printRatio("skillbase.bin load / fread", "run/SkillTableLoad", "run/FreadMapInsert");
  reporter.printRatio("lookups / map::find", "run/SkillLookups", "run/StdMapFind");
  std::printf("\nTen alternating rounds, %d records, %d lookups:\n", kRecords, kLookups);
  orvix::bench::AlternatingRounds("skillbase.bin load / fread + map insert", tableLoad,
                                  freadMapInsert);
  orvix::bench::AlternatingRounds("skill lookups / std::map::find", tableLookups, mapFinds);
  benchmark::Shutdown();
  return 0;
}
