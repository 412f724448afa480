// The game object against plain ways of doing the same work, measured in
// the same run: the job parameter table from a 20,000-row charparam.bin
// against fread and memcpy of the same file (aim: at most 3 times), from
// the same rows in charparam.xml against TinyXML's parse of that document
// alone (aim: at most 1.5 times), and CGame::update with 500 stub figures
// in the player and NPC maps and 50 fading against a plain loop over a
// std::map of 500 entries with one virtual call each (aim: at most 10
// times). Google Benchmark measures each way; then ten alternating rounds
// of each pair give medians and their ratio. Meaningful in a release build.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/game/char_param_writer.h"
#include "client/game/core/char_param_table.h"
#include "client/game/world/game_fakes.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/formula_manager.h"

namespace {

// Times two table loads and one frame update against simpler equivalents. Function-local statics
// build the input files, the mounts and the populated game once, on first use. Each measured
// routine takes no arguments and returns a size_t, so the same functions serve Google Benchmark,
// through run(), and AlternatingRounds. The table loads read through the mounts, their baselines
// from plain disk paths.
constexpr int kRows = 20000;
constexpr int kFigures = 500;
constexpr int kFading = 50;

// The two parameter files, each in a folder of its own.
struct Folders {
  // The order counts: the kernel must be initialised before directories are created in it, and
  // each directory must exist before a folder is mounted there.
  Folders() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    std::vector<cvgame::test::CharParamColumns> rows;
    // Both files are made from this one list, so the two loads see equal content. The first
    // argument runs from 300000001 to 300020000, distinct for each row.
    for (int i = 0; i < kRows; ++i)
      rows.push_back(cvgame::test::charParamColumns(300000001 + i, i));
    write(binary, "charparam.bin", cvgame::test::charParamBin(rows));
    write(text, "charparam.xml", cvgame::test::charParamXml(rows));
    binPath = (binary.path() / "charparam.bin").string();
    xmlPath = (text.path() / "charparam.xml").string();
    for (const char* mount : {"/benchbin", "/benchxml"}) q5Kernel_CreateDirectory(mount);
    q5Kernel_MountVFS("/benchbin", orvix::kernel::VFS_TYPE_PHYSICS, binary.root().c_str());
    q5Kernel_MountVFS("/benchxml", orvix::kernel::VFS_TYPE_PHYSICS, text.root().c_str());
  }
  static void write(const orvix::test::TempDir& folder, const char* name,
                    const std::string& bytes) {
    FILE* file = std::fopen((folder.path() / name).c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  orvix::test::TempDir binary, text;
  std::string binPath, xmlPath;
};

Folders& folders() {
  static Folders instance;
  return instance;
}

// Needs folders() to have run, since it does not create the mounts itself. The directory is set on
// each call because the binary and XML loads alternate. Manager and load state are local, so
// neither carries rows into the next call, and destroying them is part of the measured time.
size_t loadFrom(const char* folder) {
  cvdata::SetDataDirectory(folder);
  zephrin::FormulaManager manager;
  cvgame::CharParamLoadState state;
  cvgame::loadCharParamTable(manager, state);
  return manager.getCharParam(1) != nullptr ? 1 : 0;
}

// Each folder holds just one form of the table, so the folder alone decides which format the
// loader can find.
size_t binaryTable() { return loadFrom("/benchbin/"); }
size_t xmlTable() { return loadFrom("/benchxml/"); }

size_t freadCopy() {
  FILE* file = std::fopen(folders().binPath.c_str(), "rb");
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  // Without this rewind the read would start at the end of the file and deliver nothing.
  std::fseek(file, 0, SEEK_SET);
  std::vector<char> bytes(static_cast<size_t>(size));
  const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  std::vector<char> copy(read);
  std::memcpy(copy.data(), bytes.data(), read);
  return copy.size();
}

// The document is local, so freeing its tree is timed together with the file read and the parse.
size_t tinyXmlParse() {
  TiXmlDocument document;
  document.LoadFile(folders().xmlPath.c_str());
  return document.FirstChildElement("row") != nullptr ? 1 : 0;
}

// A figure whose frame update only counts.
class StubFigure : public client::characters::CClientCharPlayer {
 public:
  StubFigure() : CClientCharPlayer(0) {}
  bool update(float, int32_t, int32_t) override {
    ++updates;
    return true;
  }
  size_t updates = 0;
};

struct World {
  World() {
    folders();
    // Made in the constructor body, when the members whose addresses services() hands out already
    // exist.
    game = std::make_unique<cvgame::world::CGame>(services());
    for (int i = 0; i < kFigures; ++i) {
      auto* figure = new StubFigure;
      // The ids run from {0, 1} to {499, 1}, so no two of these figures share one.
      figure->MPID = orvix::kernel::bxMPID{static_cast<uint32_t>(i), 1};
      figure->_bModelCreated = 1;
      // Even numbers become players and odd ones NPCs, 250 of each.
      if (i % 2 == 0) {
        game->addPlayer(figure);
      } else {
        game->addNPC(figure);
      }
    }
    // The limit lies far beyond what steps of 0.001 can add up to during a run, so the fading
    // entries, which start at 0.0f, should stay in the list and keep the load constant. They are
    // 50 further figures, not part of the 500.
    game->setCharDisappearTime(1e30);
    for (int i = 0; i < kFading; ++i) game->m_listFadeOut.push_back({new StubFigure, 0.0f});
  }
  cvgame::world::GameServices services() {
    cvgame::world::GameServices made;
    made.view = &view;
    made.points = &points;
    made.formulas = &formulas;
    return made;
  }
  // Keep this order: view is built on recorder, and game, declared last, is destroyed first, while
  // the services it was given pointers to still exist.
  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingViewPort view{recorder};
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  std::unique_ptr<cvgame::world::CGame> game;
};

World& world() {
  static World instance;
  return instance;
}

size_t frameUpdate() {
  world().game->update(1000, 0.001f);
  return world().game->m_mapPlayer.size();
}

class Visited {
 public:
  virtual ~Visited() = default;
  virtual size_t visit(float dt) = 0;
};
class PlainVisited : public Visited {
 public:
  size_t visit(float dt) override { return dt > 0.0f ? ++count : count; }
  size_t count = 0;
};

size_t plainLoop() {
  static const std::map<int, std::unique_ptr<Visited>> entries = [] {
    std::map<int, std::unique_ptr<Visited>> made;
    for (int i = 0; i < kFigures; ++i) made[i] = std::make_unique<PlainVisited>();
    return made;
  }();
  // Every visit returns its entry's raised counter, so the sum depends on all 500 calls: the first
  // pass gives 500, the second 1000.
  size_t total = 0;
  for (const auto& [key, entry] : entries) total += entry->visit(0.001f);
  return total;
}

// Builds the files and the game before the timed loop, so that their cost stays out of the
// figures.
void run(benchmark::State& state, size_t (*work)()) {
  folders();
  world();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

// The reported name is the function's name plus the second argument, here run/CharParamBin. The
// printRatio calls in main look results up by these names, so change both together.
BENCHMARK_CAPTURE(run, CharParamBin, binaryTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, FreadMemcpy, freadCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, CharParamXml, xmlTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlParse, tinyXmlParse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, GameUpdate, frameUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, MapVirtualLoop, plainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times:\n");
  reporter.printRatio("charparam.bin / fread+memcpy", "run/CharParamBin", "run/FreadMemcpy");
  reporter.printRatio("charparam.xml / TinyXML", "run/CharParamXml", "run/TinyXmlParse");
  reporter.printRatio("CGame::update / map loop", "run/GameUpdate", "run/MapVirtualLoop");
  std::printf("\nTen alternating rounds, %d rows, %d figures (%d fading):\n", kRows, kFigures,
              kFading);
  // These rounds call the routines without run(), so they rely on the benchmarks above having
  // already set up the mounts.
  orvix::bench::AlternatingRounds("charparam.bin / fread + memcpy", binaryTable, freadCopy);
  orvix::bench::AlternatingRounds("charparam.xml / TinyXML parse", xmlTable, tinyXmlParse);
  orvix::bench::AlternatingRounds("CGame::update / std::map loop", frameUpdate, plainLoop);
  benchmark::Shutdown();
  return 0;
}
