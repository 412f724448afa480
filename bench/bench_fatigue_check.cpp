// The frame's fatigue check of the equipment dialog (CDlgEquip) against a
// bare read of the server clock with the same comparisons, in the same
// run. The check runs every frame, so its cost with no notice due is what
// counts: the account is under fatigue rules, the user character of a
// headless game holds the clock reference, the last notice is long past
// (so the 10 s gap passes and the whole test runs) and the played time
// stands 5 s into the third spacing of level 1, whose notices were given.
// - checkFatigue(false): the dialog's check, its clock the server clock;
//   for information the same through the game's dialogs point
//   (EquipDialogCall "fatigue");
// - the floor: getServerTime, the gap test, the played time, the level
//   against the rules and the notices due against the count, as plain
//   code over plain values.
// Prints the ratio (checkFatigue / floor) and the check's time per call;
// the aim is at most 2 and under 1 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/character/title_services.h"
#include "client/game/world/game.h"
#include "client/game/world/game_fakes.h"
#include "client/game/world/game_points.h"
#include "headless_dialogs.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/layout_writer.h"
#include "support/temp_dir.h"
#include "timing_reporter.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/formula_manager.h"
#include "zephrin/server_clock.h"

namespace {

using client::dialogs::CDlgEquip;

constexpr uint32_t kServerBase = 1000000;
// 5 s into level 1's third spacing: 10800 + 2 x 1800 + 5.
constexpr int64_t kPlayed = 14405;
constexpr uint32_t kNoticesGiven = 2;
constexpr int64_t kNoticeGap = 10;

struct Fatigue {
  Fatigue() {
    orvix::bench::StartHeadlessDialogs();
    orvix::test::LayoutControl window{"window", "equip", {0, 0, 300, 300}};
    std::ofstream(guiFolder.root() + "/equip.xml", std::ios::binary)
        << orvix::test::WriteAttributeLayout({window});
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    guiMounted =
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, guiFolder.root().c_str());
    zephrin::serverClock().start(kServerBase);
    view = std::make_unique<cvgame::world::test::RecordingViewPort>(recorder);
    connection = std::make_unique<cvgame::world::test::RecordingConnection>(recorder);
    cvgame::world::GameServices services;
    services.view = view.get();
    services.points = &points;
    services.formulas = &formulas;
    services.connection = connection.get();
    game = std::make_unique<cvgame::world::CGame>(services);
    user = new cvgame::world::test::NotedUser(recorder, "user", cvgame::world::bxMPID{1, 1});
    game->setUser(user);
    const int64_t now = zephrin::getServerTime();
    user->_nFatigueBase = static_cast<int32_t>(now - kPlayed);
    CDlgEquip& equip = *CDlgEquip::Instance();
    equip.getUserProperty()->bFatigue = true;
    client::dialogs::FatigueNotices& notices = client::dialogs::fatigueNotices();
    notices.lastNotice = now - 100;
    notices.lastLevel = zephrin::FATIGUE_TYPE_DE;
    notices.notices = kNoticesGiven;
  }

  void release() {
    CDlgEquip::destroy();
    orvix::engine::CDlgMgr::instance().destroyAll();
    game.reset();
    connection.reset();
    view.reset();
    if (guiMounted) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
  }

  // Nothing noticed: the count and the last notice are as they were set.
  bool nothingNoticed() const {
    const client::dialogs::FatigueNotices& notices = client::dialogs::fatigueNotices();
    return notices.notices == kNoticesGiven && notices.lastLevel == zephrin::FATIGUE_TYPE_DE;
  }

  orvix::test::TempDir guiFolder;
  bool guiMounted = false;
  cvgame::world::test::Recorder recorder;
  std::unique_ptr<cvgame::world::test::RecordingViewPort> view;
  std::unique_ptr<cvgame::world::test::RecordingConnection> connection;
  cvgame::world::GamePoints points;
  zephrin::FormulaManager formulas;
  std::unique_ptr<cvgame::world::CGame> game;
  cvgame::world::test::NotedUser* user = nullptr;
};

Fatigue& fatigue() {
  static Fatigue made;
  return made;
}

void BM_CheckFatigue(benchmark::State& state) {
  CDlgEquip& equip = *CDlgEquip::Instance();
  for (auto _ : state) equip.checkFatigue(false);
  if (!fatigue().nothingNoticed()) state.SkipWithError("a notice was given");
}
BENCHMARK(BM_CheckFatigue);

// The same check as the game's frame reaches it.
void BM_CheckFatigueThroughDialogsPoint(benchmark::State& state) {
  int64_t answer = 0;
  for (auto _ : state) {
    client::dialogs::EquipDialogCall("fatigue", answer);
    benchmark::DoNotOptimize(answer);
  }
  if (!fatigue().nothingNoticed()) state.SkipWithError("a notice was given");
}
BENCHMARK(BM_CheckFatigueThroughDialogsPoint);

// The clock read and the same comparisons over plain values.
void BM_ServerTimeFloor(benchmark::State& state) {
  const client::dialogs::FatigueNotices notices = client::dialogs::fatigueNotices();
  const int64_t reference = fatigue().user->_nFatigueBase;
  const int64_t atLogin = 0;
  const bool underRules = true;
  const zephrin::FatigueRules& rules = zephrin::fatigueRules();
  int64_t due = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(underRules);
    if (!underRules) continue;
    const int64_t now = zephrin::getServerTime();
    if (notices.lastNotice > now - kNoticeGap) continue;
    const int64_t played = now - reference + atLogin;
    const int32_t level = played >= rules.timeNO ? 2 : played >= rules.timeDE ? 1 : 0;
    if (level != notices.lastLevel) continue;
    due = (played - rules.timeDE) / rules.callDE;
    benchmark::DoNotOptimize(due);
    if (due > int64_t{notices.notices}) state.SkipWithError("a notice would be due");
  }
}
BENCHMARK(BM_ServerTimeFloor);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fatigue();
  orvix::bench::TimingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nGoogle Benchmark, best times (ns):\n");
  reporter.printRatio("checkFatigue / floor", "BM_CheckFatigue", "BM_ServerTimeFloor");
  reporter.printRatio("dialogs point / floor", "BM_CheckFatigueThroughDialogsPoint",
                      "BM_ServerTimeFloor");
  const double check = reporter.time("BM_CheckFatigue");
  const double ratio = reporter.ratio("BM_CheckFatigue", "BM_ServerTimeFloor");
  std::printf("aim: ratio at most 2 and under 1000 ns a check: %s (%.1f ns, ratio %.2f)\n",
              check > 0 && check < 1000 && ratio <= 2 ? "met" : "missed", check, ratio);
  benchmark::Shutdown();
  fatigue().release();
  return 0;
}
