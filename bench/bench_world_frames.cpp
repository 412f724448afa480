// The sample world, measured in the same run against an outside anchor:
// cv_clients started through the launcher's side of the link (not
// embedded, 640 x 480) on the generated sample set, with the game-server
// stand-in on 127.0.0.1 taking the role into the valley (map 4, the
// player's avatar look) with the showcase's others around it and the main
// action bar. The time from Enter on the role list to the log's line of
// the loaded map (three rounds, the median), and the client's time from
// exec to that line; then the frames a second the valley shows with all
// of it on, against the bare program clearing and swapping in a loop, both
// counted by the X server's damage reports. No aim yet: the figures are
// written down.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "alternating_rounds.h"
#include "bench_display.h"
#include "client_runs.h"
#include "login_road_thread.h"
#include "showcase.h"
#include "support/launcher_link_harness.h"
#include "support/served_sample_set.h"
#include "support/temp_dir.h"
#include "window_frame_rate.h"
#include "world_entry_keys.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFirstLoginFrame = "The login screen's first frame.";
constexpr const char* kRoleList = "Create \"/gui/select_roleshow.xml\"";
constexpr const char* kMapLoaded = "[CGame::loadEnd] LoadingConsume";
constexpr double kRateSeconds = 5.0;

orvix::testpeer::LoginRoadConfig valleyConfig() {
  orvix::testpeer::LoginRoadConfig config;
  config.account = "sample";
  config.password = "sample";
  config.version = 0x01000001;
  config.mapId = orvix::testpeer::kValleyMap;
  config.look = 3;
  std::copy(std::begin(orvix::testpeer::kValleySpawn), std::end(orvix::testpeer::kValleySpawn),
            config.position);
  config.showcase = true;
  config.actionBars = true;
  return config;
}

struct WorldEntry {
  double enterToMap = -1;  // ms from Enter on the role list to the loaded map
  double execToMap = -1;   // ms from exec to the loaded map, the typing included
  double rate = -1;        // frames a second in the valley, when asked
};

WorldEntry enterTheValley(const fs::path& local, const orvix::test::ServedSampleSet& set,
                          bool countFrames) {
  WorldEntry entry;
  std::error_code error;
  fs::remove_all(local / "system" / "log", error);
  orvix::testpeer::LoginRoadThread standIn(valleyConfig());
  orvix::test::LinkHarness launcher(
      {"client_patch_version=1.0.0.1;not_embed=1;encrypt=0;game_server_ip=127.0.0.1;"
       "game_server_port=" +
           std::to_string(standIn.port()) + ";game_server_version=1.0.0.1;",
       local.string() + "/", set.dataUrl()});
  launcher.setWorkingFolder(set.systemFolder());
  const auto start = Clock::now();
  const auto end = start + std::chrono::seconds(240);
  if (!launcher.start(CV_CLIENTS) || !launcher.awaitRecord("post 4000 1 0", 120000)) return entry;
  const orvix::bench::XWindowId window = orvix::test::ReportedWindow(launcher.lines());
  // The login dialog takes its input once its first frames are drawn; the
  // role list its Enter once its scene is made.
  if (orvix::bench::AwaitClientLog(local, kFirstLoginFrame, end)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (orvix::bench::TypeLogin(window, "sample", "sample") &&
        orvix::bench::AwaitClientLog(local, kRoleList, end)) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      const auto pressed = Clock::now();
      if (orvix::bench::PressEnter(window) &&
          orvix::bench::AwaitClientLog(local, kMapLoaded, end)) {
        const auto loaded = Clock::now();
        entry.enterToMap = std::chrono::duration<double, std::milli>(loaded - pressed).count();
        entry.execToMap = std::chrono::duration<double, std::milli>(loaded - start).count();
        if (countFrames) {
          // The others come into view and the bar fills after the map.
          std::this_thread::sleep_for(std::chrono::seconds(3));
          entry.rate = orvix::bench::WindowFramesPerSecond(window, nullptr, kRateSeconds);
        }
      }
    }
  }
  launcher.terminate(20000);
  standIn.stop();
  return entry;
}

}  // namespace

int main() {
  orvix::test::XDisplayServer server;
  if (!orvix::bench::StartDisplay(server)) return 1;
  orvix::test::ServedSampleSet set;
  if (!set.ok()) {
    std::fprintf(stderr, "the sample set: %s\n", set.error().c_str());
    return 1;
  }
  orvix::test::TempDir local;
  // The first run fills the cache; it is not counted.
  if (enterTheValley(local.path(), set, false).enterToMap < 0) {
    std::fprintf(stderr, "the first run did not reach the valley\n");
    return 1;
  }
  std::vector<double> enter, exec;
  for (int round = 0; round < 3; ++round) {
    const WorldEntry entry = enterTheValley(local.path(), set, false);
    if (entry.enterToMap < 0) {
      std::fprintf(stderr, "round %d did not reach the valley\n", round);
      return 1;
    }
    enter.push_back(entry.enterToMap);
    exec.push_back(entry.execToMap);
  }
  std::printf("%-40s median %9.2f ms\n", "Enter on the role to the valley's map",
              orvix::bench::Median(enter));
  std::printf("%-40s median %9.2f ms\n", "exec to the valley's map (login typed)",
              orvix::bench::Median(exec));
  const WorldEntry counted = enterTheValley(local.path(), set, true);
  if (counted.rate < 0) {
    std::fprintf(stderr, "the valley's frames could not be counted\n");
    return 1;
  }
  const double bareRate = orvix::bench::BareLoopRate(kRateSeconds);
  std::printf("%-40s %9.1f vs %9.1f frames a second   ratio %.2f\n",
              "the valley (showcase, bar) vs bare", counted.rate, bareRate,
              bareRate > 0 ? counted.rate / bareRate : 0);
  return 0;
}
