// The data tables against plain ways of doing the same work, measured in
// the same run: the first item lookup on a generated 20,000-record item.bin
// (the file read whole, every record decoded into the table) against fread
// plus a plain decode loop into std::unordered_map; StringRes::load of a
// 20,000-entry stringres.xml against TinyXML's LoadFile of the same file;
// 10^6 string lookups against std::map<std::string, std::string>::find.
// Google Benchmark measures each way; then ten alternating rounds of each
// pair give medians and their ratio. Aims: the first two at most 2 times
// their anchor.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/data/data_writer.h"
#include "client/data/item_db.h"
#include "client/data/item_writer.h"
#include "client/data/string_res.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kRecords = 20000;
constexpr int kLookups = 1000000;

// Generates the input that both sides of each pair share. The order in the constructor matters:
// the kernel is initialized before its directories are made, the parent folder comes before the
// child, and the mount comes before the data directory is set to it.
struct Folder {
  Folder() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    q5Kernel_MountVFS("/data/config", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    cvdata::SetDataDirectory("/data/config/");
    std::vector<cvdata::test::TestItem> items(kRecords);
    std::vector<cvdata::test::XmlElement> strings;
    for (int i = 0; i < kRecords; ++i) {
      // Ids run from 1 to 20,000, so the lookup of id 1 asks for the first record.
      items[i].id = static_cast<uint32_t>(i + 1);
      items[i].name = "item " + std::to_string(i);
      items[i].desc = "a description of item " + std::to_string(i);
      items[i].func[0] = 1;
      items[i].x[0] = static_cast<uint32_t>(i);
      keys.push_back("KEY_" + std::to_string(i));
      strings.push_back(cvdata::test::stringEntry(keys.back(), "text %s of " + keys.back(),
                                                  {{"flag", "2"}, {"color", "65280"}}));
      // Filled in step with the keys, so every key has an entry here; mapLookups relies on that.
      plainStrings[keys.back()] = "text %s of " + keys.back();
    }
    disk.write("item.bin", cvdata::test::itemBin(items));
    disk.write("stringres.xml", cvdata::test::dataXml(strings));
    // The plain readers open these real paths, while the tables are pointed at the mounted folder.
    itemPath = (disk.path() / "item.bin").string();
    stringPath = (disk.path() / "stringres.xml").string();
  }
  // Declared first, so it exists before the constructor body mounts and fills it, and it is
  // destroyed after the other members.
  orvix::test::TempDir disk;
  std::vector<std::string> keys;
  std::map<std::string, std::string> plainStrings;
  std::string itemPath;
  std::string stringPath;
};

Folder& folder() {
  static Folder instance;
  return instance;
}

// The table is new on each call, so each call pays for a whole load and not just for a lookup. The
// returned size gives the caller a result to keep.
size_t firstItemLookup() {
  cvdata::ItemDBClient table;
  benchmark::DoNotOptimize(table.getItemInfo(1));
  return table.items().size();
}

// One record as the plain loop reads it: 154 fixed bytes that begin with the id, two strings with
// a 16-bit length in front, then 6 bytes. With the name "item 7" and its 23-byte description that
// makes 154 + 2 + 6 + 2 + 23 + 6 = 193 bytes.
struct PlainItem {
  uint8_t base[154];
  std::string name;
  std::string desc;
  uint16_t tail[3];
};

size_t plainItemDecode() {
  std::FILE* file = std::fopen(folder().itemPath.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::string bytes(static_cast<size_t>(size), '\0');
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::unordered_map<uint32_t, PlainItem> items;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  size_t at = 0;
  // Every read is checked against the bytes really read. A record cut off at the end is dropped,
  // and those completed before it are kept.
  while (at + 154 <= got) {
    PlainItem item;
    std::memcpy(item.base, data + at, 154);
    at += 154;
    for (std::string* text : {&item.name, &item.desc}) {
      if (at + 2 > got) return items.size();
      // The length is little-endian: the bytes 6, 0 give 6, and 44, 1 give 44 + 256 = 300.
      const size_t length = data[at] | (size_t{data[at + 1]} << 8);
      at += 2;
      if (at + length > got) return items.size();
      text->assign(reinterpret_cast<const char*>(data + at), length);
      at += length;
    }
    if (at + 6 > got) break;
    std::memcpy(item.tail, data + at, 6);
    at += 6;
    uint32_t id = 0;
    // Copied rather than read through a cast pointer, as the byte array need not be aligned for a
    // 32-bit value. The id takes the host's byte order.
    std::memcpy(&id, item.base, 4);
    // A repeated id replaces the earlier record, so the count returned is of distinct ids.
    items[id] = std::move(item);
  }
  return items.size();
}

size_t stringTableLoad() {
  cvdata::StringRes table;
  table.load();
  return table.entries().size();
}

// Only parses the file into TinyXML's document and builds no lookup table. The result is a success
// flag, not an entry count as in stringTableLoad.
size_t tinyXmlLoad() {
  TiXmlDocument document;
  document.LoadFile(folder().stringPath.c_str());
  return document.Error() ? 0 : 1;
}

cvdata::StringRes& loadedStrings() {
  static cvdata::StringRes table;
  // The first call loads the table and later calls reuse it. A load that leaves no entries is
  // tried again on the next call.
  if (table.entries().empty()) table.load();
  return table;
}

size_t stringLookups() {
  cvdata::StringRes& table = loadedStrings();
  const std::vector<std::string>& keys = folder().keys;
  size_t bytes = 0;
  // The keys are taken in order and start over: 1,000,000 lookups over 20,000 keys make 50 passes.
  // Adding up one character of each result makes the loop use what it looked up.
  for (int i = 0; i < kLookups; ++i) bytes += table.getString(keys[i % keys.size()].c_str())[5];
  return bytes;
}

size_t mapLookups() {
  const std::map<std::string, std::string>& map = folder().plainStrings;
  const std::vector<std::string>& keys = folder().keys;
  size_t bytes = 0;
  // The result of find is used without a test for end(), so each key must be in the map. Character
  // 5 of "text %s of KEY_7" is the percent sign, so every text must keep at least six characters.
  for (int i = 0; i < kLookups; ++i) bytes += map.find(keys[i % keys.size()])->second[5];
  return bytes;
}

void run(benchmark::State& state, size_t (*work)()) {
  // Makes the shared files before the loop, so that their generation is not timed.
  folder();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

// The capture name becomes part of the benchmark's name, here "run/FirstItemLookup". The ratios in
// main look results up by that text, so a rename must be made in both places.
BENCHMARK_CAPTURE(run, FirstItemLookup, firstItemLookup)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, FreadDecodeLoop, plainItemDecode)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StringResLoad, stringTableLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlLoadFile, tinyXmlLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, GetString, stringLookups)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, StdMapFind, mapLookups)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ms):\n");
  reporter.printRatio("first getItemInfo / fread", "run/FirstItemLookup", "run/FreadDecodeLoop");
  reporter.printRatio("StringRes::load / LoadFile", "run/StringResLoad", "run/TinyXmlLoadFile");
  reporter.printRatio("getString / map::find", "run/GetString", "run/StdMapFind");
  std::printf("\nTen alternating rounds, %d records and entries, %d lookups:\n", kRecords,
              kLookups);
  // These rounds call the work functions directly, outside Google Benchmark, which is why all six
  // share one signature without arguments.
  orvix::bench::AlternatingRounds("first getItemInfo / fread + loop", firstItemLookup,
                                  plainItemDecode);
  orvix::bench::AlternatingRounds("StringRes::load / TinyXML LoadFile", stringTableLoad,
                                  tinyXmlLoad);
  orvix::bench::AlternatingRounds("getString / std::map::find", stringLookups, mapLookups);
  benchmark::Shutdown();
  return 0;
}
