// The world map's NPC dots against TinyXML's parse alone, measured in the
// same run: CGame::addNpcToDotMap reading a 5,000-row npc.xml into an empty
// table, each row told to the quest list, half of the rows (those of the
// level) made dots of a real dot map without a display and every row told
// to the world map's script list, against TinyXML's parse of the same
// file (aim: at most 3 times). Google Benchmark measures each way; then ten
// alternating rounds give medians and their ratio. Meaningful in a release
// build.
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>

#include <luabind/luabind.hpp>

#include "alternating_rounds.h"
#include "client/data/data_files.h"
#include "client/game/world/game_fakes.h"
#include "client/scripts/cached_functions.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "script/lua_manager.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/formula_manager.h"

namespace {

constexpr int kRows = 5000;
constexpr int kLevel = 1;

// The 5,000 rows, every other one on the level, in a folder mounted as the
// data folder.
struct Folder {
  Folder() {
    orvix::bench::KeepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<RECORDS>\n";
    for (int i = 0; i < kRows; ++i) {
      char row[400];
      std::snprintf(row, sizeof row,
                    "  <RECORD NPC_TYPE_ID=\"%d\" NPC_ID=\"%d\" FNAME=\"NPC %d\" MAP_ID=\"%d\" "
                    "X=\"%d.500000\" Z=\"%d.250000\" Y=\"0.000000\" DIRECTION=\"3.141593\" "
                    "BODY_ID=\"1\" DESCTYPE=\"0\" FLAG=\"0\" NPCLEVEL=\"5\" CONTACTDIS=\"3\" "
                    "VALUE1=\"0\" VALUE2=\"0\" BODY_WIDTH=\"0.500000\"/>\n",
                    1 + i % 40, 10000 + i, i, i % 2 == 0 ? kLevel : 2, i % 256, (i * 7) % 256);
      text += row;
    }
    text += "</RECORDS>\n";
    path = (disk.path() / "npc.xml").string();
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    q5Kernel_CreateDirectory("/benchnpc");
    q5Kernel_MountVFS("/benchnpc", orvix::kernel::VFS_TYPE_PHYSICS, disk.root().c_str());
    cvdata::SetDataDirectory("/benchnpc/");
  }
  orvix::test::TempDir disk;
  std::string path;
};

Folder& folder() {
  static Folder instance;
  return instance;
}

struct World {
  World() {
    folder();
    orvix::engine::RegisterGUIClasses();
    const int32_t screen[4] = {0, 0, 640, 480};
    orvix::engine::GUIManager::instance().setRect(screen);
    const int32_t rect[4] = {0, 0, 256, 256};
    dots = orvix::utils::AutoRef<orvix::engine::GUI_dotmap>(
        orvix::engine::GUIManager::instance().createWidget("dotmap", "map", "", nullptr, rect, 3));
    dots->setMap("gui/map.png", 0, 0, 256, 256);
    dots->setCamera(128, 128, 256, 256);
    port.dots = dots.get();
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    cvgame::world::registerGameScript(L);
    luaL_dostring(L,
                  "WorldMap = {clearNpcDots = function() end, addNpcToList = function() end}\n"
                  "Task = {addNPCToTaskList = function() end}\n");
    for (const char* name : {"WorldMap.clearNpcDots", "Task.addNPCToTaskList"}) {
      const std::string dotted(name);
      const size_t dot = dotted.find('.');
      client::scripts::cachedFunction(name) =
          luabind::globals(L)[dotted.substr(0, dot)][dotted.substr(dot + 1)];
    }
    cvgame::world::GameServices services;
    services.view = &view;
    services.points = &points;
    services.formulas = &formulas;
    services.dialogPort = &port;
    game = std::make_unique<cvgame::world::CGame>(services);
    game->setLevelId(kLevel);
  }
  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingViewPort view{recorder};
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  cvgame::world::test::DotMapDialogPort port;
  orvix::utils::AutoRef<orvix::engine::GUI_dotmap> dots;
  std::unique_ptr<cvgame::world::CGame> game;
};

World& world() {
  static World instance;
  return instance;
}

// The table emptied first, so that each call reads the file again.
size_t dotMap() {
  World& w = world();
  w.game->m_mapNPCInfo.clear();
  w.game->addNpcToDotMap(w.dots.get());
  return w.dots->dotCount();
}

size_t tinyXmlParse() {
  TiXmlDocument document;
  document.LoadFile(folder().path.c_str());
  return document.FirstChildElement("RECORDS") != nullptr ? 1 : 0;
}

void run(benchmark::State& state, size_t (*work)()) {
  folder();
  world();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, NpcDotMap, dotMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(run, TinyXmlParse, tinyXmlParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times:\n");
  reporter.printRatio("addNpcToDotMap / TinyXML", "run/NpcDotMap", "run/TinyXmlParse");
  std::printf("\nTen alternating rounds, %d rows (%zu dots):\n", kRows, dotMap());
  orvix::bench::AlternatingRounds("addNpcToDotMap / TinyXML parse", dotMap, tinyXmlParse);
  benchmark::Shutdown();
  return 0;
}
