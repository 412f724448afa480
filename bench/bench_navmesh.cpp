// The maps against their libraries, measured in the same run: MapInfo's
// path search on a generated 32x32-tile mesh for 1,000 seeded point pairs
// against Detour's own findNearestPoly + findPath + findStraightPath on the
// same mesh and query; and the level table loading a 500-level level.xml
// against TinyXML's LoadFile of the same file. Google Benchmark measures
// each way; then ten alternating rounds of each pair give medians and their
// ratio. Aims: the path search at most 1.3 times its anchor (single-pass
// routes), the level table at most 3 times.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/data/maps/level_res.h"
#include "client/data/maps/map_info.h"
#include "navmesh_bench_level.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/navmesh_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

constexpr int kPairs = orvix::bench::NavMeshBenchLevel::kPairs;
constexpr int kLevels = 500;

struct Maps : orvix::bench::NavMeshBenchLevel {
  Maps() {
    std::string levels = "<root>\n";
    for (int i = 1; i <= kLevels; ++i)
      levels += "  <level id=\"" + std::to_string(i) + "\" name=\"Map " + std::to_string(i) +
                "\" tree=\"t" + std::to_string(i) + ".tree\" range=\"-100,-100,100,100\"" +
                " battlefield=\"1,2\" flag_pk=\"3\" No_Teleport=\"5\" navmesh=\"m" +
                std::to_string(i) + ".nav\">\n    <loading stylename=\"pic" + std::to_string(i) +
                "\"/>\n    <battlemap name=\"b\"/>\n  </level>\n";
    levels += "  <default name=\"none\"/>\n</root>\n";
    disk.write("level.xml", levels);
    levelPath = (disk.path() / "level.xml").string();
  }
  std::string levelPath;
};

Maps& maps() {
  static Maps instance;
  return instance;
}

size_t mapInfoPaths() {
  const Maps& m = maps();
  std::vector<std::array<float, 3>> points;
  size_t total = 0;
  for (const auto& pair : m.pairs) {
    m.map.findPath(points, pair.data(), pair.data() + 3);
    total += points.size();
  }
  return total;
}

// Detour's own search: nearest polygons, the corridor and the straight path.
size_t detourPaths() { return maps().detourPaths(); }

size_t levelTableLoad() {
  maps();
  cvdata::CLevelRes table;
  return table.GetLevel(1).name.size() + table.levels().size();
}

size_t tinyXmlLoad() {
  TiXmlDocument document;
  document.LoadFile(maps().levelPath.c_str());
  return document.RootElement() != nullptr ? 1 : 0;
}

void run(benchmark::State& state, size_t (*work)()) {
  maps();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, MapInfoFindPath, mapInfoPaths)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, DetourFindPath, detourPaths)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, LevelTableLoad, levelTableLoad)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlLoadFile, tinyXmlLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ms):\n");
  reporter.printRatio("MapInfo::findPath / Detour", "run/MapInfoFindPath", "run/DetourFindPath");
  reporter.printRatio("CLevelRes load / LoadFile", "run/LevelTableLoad", "run/TinyXmlLoadFile");
  std::printf("\nTen alternating rounds, %d point pairs, %d levels:\n", kPairs, kLevels);
  orvix::bench::AlternatingRounds("MapInfo::findPath / Detour", mapInfoPaths, detourPaths);
  orvix::bench::AlternatingRounds("CLevelRes load / TinyXML LoadFile", levelTableLoad, tinyXmlLoad);
  benchmark::Shutdown();
  return 0;
}
