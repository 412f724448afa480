// The maps' frame work against the dot map's own cost, measured in the same
// run: PathDot::setPath drawing a 500-point route on a zoomed-out world map
// (the whole 4096 x 3072 region on a dot map of 400 x 300) against one
// GUI_dotmap::addDot loop of as many dots as the route drew, and one
// CDlgSamllMap::update that re-centres the view among 300 dots and lays
// out the tiles against one addDot loop of 300 dots (aim: under 1 ms a
// frame step and at most twice the bare loop). Then 1000 view moves inside
// one tile are counted for tile material builds, each of which loads a
// texture: none after the first. No window: the dot maps and the tile node
// run headless. Google Benchmark measures each way; ten alternating rounds
// give medians and their ratio. Meaningful in a release build.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "alternating_rounds.h"
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/path_dots.h"
#include "client/hud/maps/small_map.h"
#include "client/hud/maps/small_map_world.h"
#include "headless_dialogs.h"
#include "orvix/engine/config.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/layout_writer.h"
#include "support/recording_collector.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"

namespace {

using orvix::engine::GUI_dotmap;
using orvix::engine::GUIManager;

constexpr int kRoutePoints = 500;
constexpr int kSmallMapDots = 300;
constexpr int32_t kFirstRouteId = -10;

// ---- the world map's route ----

class RouteWorld : public client::hud::MapWorld {
 public:
  bool localPlayerPosition(float& x, float& z) override {
    x = 200.0f;
    z = 1536.0f;
    return true;
  }
};

// A winding route across the region from the player: 500 points, most legs
// shorter than one dot spacing (102.4 world units here).
std::vector<orvix::math::Vector3f> WindingRoute() {
  std::vector<orvix::math::Vector3f> route;
  for (int i = 0; i < kRoutePoints; ++i) {
    const float t = static_cast<float>(i) / (kRoutePoints - 1);
    route.push_back(
        {200.0f + 3600.0f * t, 0.0f, 1536.0f + 1000.0f * std::sin(static_cast<float>(i) * 0.05f)});
  }
  return route;
}

struct WorldMapRoute {
  WorldMapRoute() {
    orvix::bench::StartHeadlessDialogs();
    const int32_t rect[4] = {20, 20, 400, 300};
    map = orvix::utils::AutoRef<GUI_dotmap>(
        GUIManager::instance().createWidget("dotmap", "benchWorldMap", "", nullptr, rect, 3));
    map->setMap("", 0, 0, 4096, 3072);
    map->setCamera(2048, 1536, 4096, 3072);
    client::hud::SetMapWorld(&world);
    dots.init(map.get(), -1, 0);
    dots.setPath(route, kFirstRouteId);
    drawn = dots.getDotCount();
  }
  RouteWorld world;
  orvix::utils::AutoRef<GUI_dotmap> map;
  client::hud::PathDot dots;
  std::vector<orvix::math::Vector3f> route = WindingRoute();
  int32_t drawn = 0;
};

WorldMapRoute& worldMapRoute() {
  static WorldMapRoute instance;
  return instance;
}

// The world map's redraw of the route: the old dots removed, the route drawn.
size_t drawRoute() {
  WorldMapRoute& r = worldMapRoute();
  r.dots.removeDots();
  r.dots.setPath(r.route, kFirstRouteId);
  return static_cast<size_t>(r.dots.getDotCount());
}

// As many dots added by id (each replacing its older self) along a line.
size_t addRouteDots() {
  WorldMapRoute& r = worldMapRoute();
  for (int32_t k = 0; k < r.drawn; ++k)
    r.map->addDot(kFirstRouteId - k, 200.0f + 20.0f * static_cast<float>(k), 1536.0f, 5, 5,
                  "path_hint", nullptr);
  return static_cast<size_t>(r.drawn);
}

// ---- the mini-map ----

class SmallWorld : public client::hud::SmallMapWorld {
 public:
  bool localPlayer(int32_t& id, float& x, float& z) override {
    id = 1;
    x = playerX;
    z = playerZ;
    return true;
  }
  bool regionTileFolder(std::string& folder) override {
    folder = "meadow";
    return true;
  }
  float playerX = 0.0f, playerZ = 0.0f;
};

struct MiniMap {
  MiniMap() {
    worldMapRoute();
    std::ofstream(folder.root() + "/smallmap.xml", std::ios::binary)
        << orvix::test::WriteAttributeLayout({[] {
             orvix::test::LayoutControl window{"window", "smallmap", {480, 0, 160, 160},
                                               {},       "",         "default"};
             window.children.push_back(
                 {"dotmap", "smallmap.dotmap.smallmap", {10, 10, 140, 140}, {}, "", ""});
             return window;
           }()});
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder.root().c_str());
    orvix::engine::Skin2::registerClass();
    client::hud::SetSmallMapWorld(&world);
    dialog = client::hud::CDlgSamllMap::Instance();
    dialog->Show(true, false);
    dialog->dotMap()->setMap("", -5120, -5120, 5120, 5120);
    // The player and 299 others around the start, inside a few views.
    for (int32_t k = 0; k < kSmallMapDots; ++k) {
      client::hud::MapCharacter character;
      character.kind = 1;
      character.id = k + 1;
      character.x = k == 0 ? 0.0f : static_cast<float>((k * 37) % 400) - 200.0f;
      character.z = k == 0 ? 0.0f : static_cast<float>((k * 53) % 400) - 200.0f;
      character.name = "player";
      dialog->addChar(character);
    }
    others = orvix::utils::AutoRef<GUI_dotmap>(GUIManager::instance().createWidget(
        "dotmap", "benchDotLoop", "", nullptr, dialog->dotMap()->getRect(), 3));
    others->setMap("", -5120, -5120, 5120, 5120);
    others->setCamera(0, 0, 160, 160);
  }
  orvix::test::TempDir folder;
  SmallWorld world;
  client::hud::CDlgSamllMap* dialog = nullptr;
  orvix::utils::AutoRef<GUI_dotmap> others;
  int step = 0;
};

MiniMap& miniMap() {
  static MiniMap instance;
  return instance;
}

// One frame step of a walking player: the view re-centred among the dots,
// the tiles laid out again, the coordinates written.
size_t smallMapUpdate() {
  MiniMap& m = miniMap();
  m.step = (m.step + 1) % 200;
  m.world.playerX = static_cast<float>(m.step) * 0.7f;
  m.world.playerZ = static_cast<float>(m.step) * -0.4f;
  m.dialog->update(0.016f);
  return m.dialog->dotMap()->dotCount();
}

size_t addSmallMapDots() {
  MiniMap& m = miniMap();
  for (int32_t k = 0; k < kSmallMapDots; ++k)
    m.others->addDot(k + 1, static_cast<float>((k * 37) % 400) - 200.0f,
                     static_cast<float>((k * 53) % 400) - 200.0f, 12, 12, "user_r", "player");
  return m.others->dotCount();
}

struct TileBuilds {
  uint32_t firstFrame = 0;  // the frame that shows the tile first
  uint32_t later = 0;       // over the 1000 moves after it
  int oneSlotFrames = 0;    // moves drawn with the one tile alone
};

// 1000 view moves inside one tile, each drawn by the tile node: the tile
// material builds of the first frame (every slot whose picture the frame
// steps before it changed) and of the moves after it.
TileBuilds TileBuildsOverViewMoves() {
  MiniMap& m = miniMap();
  client::hud::GUIVSmallMap* node = m.dialog->tileNode();
  node->setWidget(m.dialog->dotMap());
  orvix::test::RecordingCollector collector(640, 480);
  auto builds = [node] {
    uint32_t sum = 0;
    for (int k = 0; k < client::hud::GUIVSmallMap::kSlots; ++k)
      sum += node->tileSlot(k).materialBuilds;
    return sum;
  };
  // The view of 160 around (-5120 + 256 x 20 + 128, ...) stays in tile (20, 20).
  auto frame = [&](float x, float z) {
    m.world.playerX = x;
    m.world.playerZ = z;
    m.dialog->update(0.016f);
    collector.batches.clear();
    node->collectRenderDatas(nullptr, &collector);
  };
  TileBuilds counted;
  const uint32_t before = builds();
  frame(90.0f, 90.0f);
  counted.firstFrame = builds() - before;
  for (int move = 0; move < 1000; ++move) {
    frame(90.0f + 0.07f * static_cast<float>(move), 160.0f - 0.07f * static_cast<float>(move));
    counted.oneSlotFrames += collector.of(node).size() == 1 ? 1 : 0;
  }
  counted.later = builds() - before - counted.firstFrame;
  return counted;
}

void run(benchmark::State& state, size_t (*work)()) {
  worldMapRoute();
  miniMap();
  for (auto _ : state) benchmark::DoNotOptimize(work());
}

BENCHMARK_CAPTURE(run, RouteSetPath, drawRoute)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, RouteAddDotLoop, addRouteDots)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, SmallMapUpdate, smallMapUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(run, SmallMapAddDotLoop, addSmallMapDots)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (us):\n");
  reporter.printRatio("setPath / addDot loop", "run/RouteSetPath", "run/RouteAddDotLoop");
  reporter.printRatio("small map update / addDot loop", "run/SmallMapUpdate",
                      "run/SmallMapAddDotLoop");
  std::printf("\n%d-point route: %d dots drawn; small map: %zu dots\n", kRoutePoints,
              worldMapRoute().drawn, miniMap().dialog->dotMap()->dotCount());
  std::printf("Ten alternating rounds:\n");
  orvix::bench::AlternatingRounds("setPath / addDot loop", drawRoute, addRouteDots);
  orvix::bench::AlternatingRounds("small map update / addDot loop", smallMapUpdate,
                                  addSmallMapDots);
  const TileBuilds tiles = TileBuildsOverViewMoves();
  std::printf(
      "\n1000 view moves inside one tile (%d drawn with that tile alone): %u tile material "
      "builds (texture loads) after the first frame's %u\n",
      tiles.oneSlotFrames, tiles.later, tiles.firstFrame);
  benchmark::Shutdown();
  return 0;
}
